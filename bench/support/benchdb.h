#pragma once
// What every benchmark program over a generated database does before and
// after its benchmarks: reading --db=FILE (or $VELTRANO_BENCH_DB), generating
// a smaller data set when none is given, copying the file for benchmarks that
// write, and handing the remaining arguments to Google Benchmark.
#include <QHash>
#include <QString>

#include <vector>

class QTemporaryDir;

namespace bench {

struct BenchArgs {
    QString db;  // --db=FILE, else $VELTRANO_BENCH_DB; empty: none given
    QHash<QString, QString> options;  // the program's own "--name=" options given
    std::vector<char*> rest;          // for Google Benchmark, argv[0] first
};

// Takes --db= and each of `options` (written "--name=") out of the arguments.
BenchArgs parseBenchArgs(int argc, char** argv, const QStringList& options = {});

enum class GivenFile { ReadAsItIs, Copy };

// The database file the benchmarks run on. None given: a data set of
// $VELTRANO_BENCH_SCALE (default defaultScale) generated into dir. Given and
// Copy: a copy in dir, so that benchmarks that write leave the generator's
// shared file as it is. Throws on failure.
QString benchDatabase(const QString& given, const QTemporaryDir& dir, double defaultScale,
                      GivenFile use = GivenFile::ReadAsItIs);

// True when --help was asked for: the program's usage (its own lines, after
// "usage: ") and Google Benchmark's flags are printed, before any data set is
// made or copied.
bool helpAsked(const BenchArgs& args, const char* usage);

// The offscreen platform unless QT_QPA_PLATFORM names one; before the
// application object is made.
void preferOffscreen();

// Message boxes answered "yes" without being shown while it lives, so that
// a window's messages do not stop a benchmark.
class QuietMessages {
public:
    QuietMessages();
    ~QuietMessages();
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;
};

// Runs the registered benchmarks with the remaining arguments.
void runBenchmarks(BenchArgs& args);

// For a program that builds what it measures in memory (`builds`, as in "it
// builds <builds> in memory"): says that a given --db is not read, then runs
// the benchmarks. The program's exit code: 1 for an argument Google Benchmark
// does not know.
int runBenchmarksReadingNoDatabase(BenchArgs& args, const char* program, const char* builds);

}  // namespace bench
