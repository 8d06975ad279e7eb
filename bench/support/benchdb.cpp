/*
 * Prepares what each benchmark program needs before and after its benchmarks. parseBenchArgs
 * splits the command line into the database path, the program's own "--name=" options and the
 * arguments left for Google Benchmark. benchDatabase then generates, copies or hands back the
 * database file. runBenchmarks and runBenchmarksReadingNoDatabase pass those leftover arguments to
 * Google Benchmark. While a QuietMessages object lives, a hook answers every message "yes".
 */
#include "benchdb.h"

#include "app/database_setup.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "synthetic/syntheticdata.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

namespace bench {

BenchArgs parseBenchArgs(int argc, char** argv, const QStringList& options) {
    BenchArgs args;
    // The environment variable is only the default: any --db= argument replaces it, and when there
    // are several, the last one wins.
    args.db = qEnvironmentVariable("VELTRANO_BENCH_DB");
    // The loop starts at 0 so that argv[0] lands first in rest, where Google Benchmark expects the
    // program name; the i > 0 tests keep it from being read as an option.
    for (int i = 0; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (i > 0 && arg.startsWith(QLatin1String("--db="))) {
            args.db = arg.mid(5);
            continue;
        }
        bool taken = false;
        // An argument that starts with several options is stored under each of them, and a
        // repeated option keeps its last value; for example "--write-sql=out.tsv" with
        // "--write-sql=" stores "out.tsv".
        for (const QString& option : options)
            if (i > 0 && arg.startsWith(option)) {
                args.options.insert(option, arg.mid(option.size()));
                taken = true;
            }
        if (!taken)
            args.rest.push_back(argv[i]);
    }
    return args;
}

QString benchDatabase(const QString& given, const QTemporaryDir& dir, double defaultScale,
                      GivenFile use) {
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    if (given.isEmpty()) {
        const double scale = qEnvironmentVariableIsSet("VELTRANO_BENCH_SCALE")
                                 ? qEnvironmentVariable("VELTRANO_BENCH_SCALE").toDouble()
                                 : defaultScale;
        std::fprintf(stderr, "no --db given: generating a data set at scale %g into %s\n", scale,
                     qPrintable(path));
        app::CreateDeliveredDatabase(path);
        // The data is generated on a connection of its own, not Database::instance(); the caller
        // opens the returned path itself.
        platform::Database gen;
        gen.open(path, false);
        app::UpgradeDatabase(gen);
        synthetic::GenerateSyntheticData(gen, 1, synthetic::SyntheticDataSize::scaled(scale));
        return path;
    }
    // The caller's own file is returned, so anything written goes into it.
    if (use == GivenFile::ReadAsItIs)
        return given;
    // QFile::copy does not overwrite, so a second call with the same dir throws.
    if (!QFile::copy(given, path))
        throw std::runtime_error("cannot copy " + given.toStdString());
    return path;
}

bool helpAsked(const BenchArgs& args, const char* usage) {
    // Index 0 is the program name. Only the arguments left for Google Benchmark are searched, so
    // --db= and the program's own options never count here.
    for (size_t i = 1; i < args.rest.size(); ++i) {
        const QByteArray a(args.rest[i]);
        if (a == "--help" || a == "-h") {
            std::printf("usage: %s\n\n", usage);
            benchmark::PrintDefaultHelp();
            return true;
        }
    }
    return false;
}

void preferOffscreen() {
    // A variable that is set but empty counts as unset, so offscreen is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

namespace {
bool answerYes(const QString&, const QString&) {
    return true;
}
}  // namespace

QuietMessages::QuietMessages() {
    platform::setMessageHook(&answerYes);
}

QuietMessages::~QuietMessages() {
    // The hook is cleared rather than set back to an earlier one.
    platform::setMessageHook(nullptr);
}

void runBenchmarks(BenchArgs& args) {
    int n = int(args.rest.size());
    benchmark::Initialize(&n, args.rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

int runBenchmarksReadingNoDatabase(BenchArgs& args, const char* program, const char* builds) {
    if (!args.db.isEmpty())
        std::fprintf(stderr, "%s: reads no database (%s not used): it builds %s in memory\n", program,
                     qPrintable(args.db), builds);
    int n = int(args.rest.size());
    benchmark::Initialize(&n, args.rest.data());
    // Here any argument that Initialize did not take ends the program with 1, whereas
    // runBenchmarks lets such arguments pass.
    if (benchmark::ReportUnrecognizedArguments(n, args.rest.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
