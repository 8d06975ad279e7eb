// Writes a new database file filled with a large synthetic data set, for
// measuring the routines: datagen --out FILE [--seed N] [--scale F] [--products N]
// (--products sets the product count after scaling, e.g. 100000).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

#include "app/database_setup.h"
#include "app/indexes.h"
#include "synthetic/syntheticdata.h"
#include "platform/database.h"

// Each flag must be followed by its value; an unknown argument, or a flag given as the last
// argument, prints the usage and exits with 2 before anything is written.
int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QString out;
    quint64 seed = 1;
    double scale = 1.0;
    int products = 0;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Checked before the increment, so a trailing "--seed" is a usage error instead of reading
        // past the end of the list.
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--out") && hasValue)
            out = args[++i];
        else if (a == QLatin1String("--seed") && hasValue)
            seed = args[++i].toULongLong();
        else if (a == QLatin1String("--scale") && hasValue)
            scale = args[++i].toDouble();
        else if (a == QLatin1String("--products") && hasValue)
            products = args[++i].toInt();
        else {
            std::fprintf(stderr, "usage: datagen --out FILE [--seed N] [--scale F] [--products N]\n");
            return 2;
        }
    }
    // Unparsable numbers convert to 0, so "--scale abc" fails here as a scale of 0, while a bad
    // --products falls back to the scaled product count.
    if (out.isEmpty() || scale <= 0 || products < 0) {
        std::fprintf(stderr, "usage: datagen --out FILE [--seed N] [--scale F] [--products N]\n");
        return 2;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        app::CreateDeliveredDatabase(out);  // refuses an existing file
        platform::Database db;
        db.open(out, false);
        app::UpgradeDatabase(db);
        // Lets SQLite skip waiting for the disk on each write, which suits a file built from
        // scratch in one run.
        db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        // Rows go in faster without the lookup indexes; EnsureIndexes builds
        // them again below.
        for (const QString& sql : app::IndexStatements())
            db.execute(QStringLiteral("DROP INDEX IF EXISTS ") + platform::quoteIdentifier(app::IndexName(sql)));
        synthetic::SyntheticDataSize size = synthetic::SyntheticDataSize::scaled(scale);
        if (products > 0)
            size.products = products;
        synthetic::GenerateSyntheticData(db, seed, size);
        // Both times come from one timer, so the index time is the difference: 12000 ms filled and
        // 15500 ms indexed print as "filled in 12.0 s, indexed in 3.5 s".
        const qint64 filled = timer.elapsed();
        app::EnsureIndexes(db);
        const qint64 indexed = timer.elapsed();
        for (const char* t : {"cqproduct", "cqconsume", "picuslink", "cqsalequote", "cqsalebill", "cqsaleshoukuan"})
            std::printf("%-16s %10lld rows\n", t,
                        db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(t)).toLongLong());
        db.close();
        // The file size is read after the connection is closed and divided by 1048576 to give
        // megabytes.
        std::printf("filled in %.1f s, indexed in %.1f s: %s (%.0f MB)\n", filled / 1000.0,
                    (indexed - filled) / 1000.0, qPrintable(out), QFileInfo(out).size() / 1048576.0);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datagen: %s\n", e.what());
        return 1;
    }
}
