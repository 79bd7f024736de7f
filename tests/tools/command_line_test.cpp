// The command line of every program: --help ("Usage: PROGRAM ...") and --version on standard
// output with status 0; a bad value or an unknown option refused with one line "PROGRAM:
// message" on standard error and status 2, before any work (nothing on standard output), an
// unknown option in the same words by every program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// What one run left behind. The status is -1 when the run did not end in a normal exit, so it can
// never equal one of the expected 0, 1 or 2.
struct Output {
  int status = -1;
  std::string out, err;
};

// The arguments go through the shell that popen starts, which splits and unquotes them: "--ticks
// ''" arrives as two arguments, the second empty, and a redirection in the text takes effect as in
// a terminal.
Output run(const std::string& program, const std::string& arguments) {
  // The process id keeps test processes that share a temporary folder from overwriting each
  // other's file.
  const std::string errFile = ::testing::TempDir() + "tool-stderr-" + std::to_string(::getpid());
  // The pipe carries standard output alone, so standard error goes to a file to be compared apart
  // from it. With /dev/null as input, a program that reads gets end of file at once instead of
  // waiting.
  const std::string command = program + " " + arguments + " 2>" + errFile + " </dev/null";
  Output o;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  // Reading to the end of the stream before closing it means that output larger than the pipe's
  // own buffer cannot block the program.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) o.out.append(buffer, n);
  // pclose waits for the command to end, so the error file is complete before it is read below.
  const int status = ::pclose(pipe);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile);
  o.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  std::remove(errFile.c_str());
  return o;
}

struct Tool {
  const char* name;
  const char* path;
};
// The name is the word a program must use for itself: the tests compare it exactly in the usage
// line, the version line and every error message. A new program is covered by the tests that loop
// over this table once it has a row here.
const Tool kTools[] = {{"tick_probe", TICK_PROBE},      {"soak", SOAK},
                       {"lanesim-snapshot", SNAPSHOT},  {"modelgen", MODELGEN},
                       {"lanesim-replay", REPLAY},      {"lanesim-inspect", INSPECT},
                       {"icongen", ICONGEN},            {"fontgen", FONTGEN},
                       {"lanesim-score", SCORE},        {"lanesim-lab", LAB},
                       {"lanesim", LANESIM},            {"config", CONFIG}};

TEST(ToolCommandLine, HelpAndVersionOnStandardOutput) {
  for (const Tool& tool : kTools) {
    const Output help = run(tool.path, "--help");
    EXPECT_EQ(help.status, 0) << tool.name;
    // rfind from position 0 can match only at the very start, so this checks a prefix. The space
    // after the name matters: without it "Usage: lanesim-lab" would pass for lanesim.
    EXPECT_EQ(help.out.rfind("Usage: " + std::string(tool.name) + " ", 0), 0u) << tool.name << ": " << help.out;
    EXPECT_EQ(help.err, "") << tool.name;
    const Output version = run(tool.path, "--version");
    EXPECT_EQ(version.status, 0) << tool.name;
    EXPECT_EQ(version.out, std::string(tool.name) + " " + LANIVOX_VERSION + "\n");
    EXPECT_EQ(version.err, "") << tool.name;
    // The option stands alone, so a program that also needs other arguments has to complain of the
    // option first and not of what is missing.
    const Output unknown = run(tool.path, "--no-such-option");
    EXPECT_EQ(unknown.status, 2) << tool.name;
    EXPECT_EQ(unknown.err, std::string(tool.name) + ": unknown option '--no-such-option' (see --help)\n")
        << tool.name;
    EXPECT_EQ(unknown.out, "") << tool.name;
  }
}

TEST(ToolCommandLine, BadValuesAreRefusedWithOneLineBeforeAnyWork) {
  struct Case {
    const char* tool;
    const char* path;
    const char* arguments;
    const char* message;  // the whole line, less the program's name
  };
  // The rows separate text that is no number from a number out of range: '1e6' is not whole, while
  // '-1' is whole but too small. The refused seed is 2 to the power 64, one more than 64 bits
  // hold. In "out name 48 8" the good size comes first and the bad one must still stop the run.
  const Case cases[] = {
      {"tick_probe", TICK_PROBE, "nan", "SECONDS: 'nan' is not a finite number"},
      {"tick_probe", TICK_PROBE, "inf", "SECONDS: 'inf' is not a finite number"},
      {"tick_probe", TICK_PROBE, "1e20", "SECONDS: '1e20' is out of range (more than 0, at most 3600)"},
      {"tick_probe", TICK_PROBE, "1x", "SECONDS: '1x' is not a number"},
      {"tick_probe", TICK_PROBE, "''", "SECONDS: '' is not a number"},
      {"tick_probe", TICK_PROBE, "0", "SECONDS: '0' is out of range (more than 0, at most 3600)"},
      {"tick_probe", TICK_PROBE, "-1", "SECONDS: '-1' is out of range (more than 0, at most 3600)"},
      {"tick_probe", TICK_PROBE, "1 2", "one SECONDS only (see --help)"},
      {"soak", SOAK, "--ticks -1", "--ticks: '-1' is out of range (1 to 1000000000000)"},
      {"soak", SOAK, "--ticks ''", "--ticks: '' is not a whole number"},
      {"soak", SOAK, "--ticks 0", "--ticks: '0' is out of range (1 to 1000000000000)"},
      {"soak", SOAK, "--ticks 1e6", "--ticks: '1e6' is not a whole number"},
      {"soak", SOAK, "--ticks", "--ticks needs a value"},
      {"soak", SOAK, "--seed 18446744073709551616",
       "--seed: '18446744073709551616' is out of range (0 to 18446744073709551615)"},
      {"soak", SOAK, "--seed +5", "--seed: '+5' is not a whole number"},
      {"lanesim-snapshot", SNAPSHOT, "--size 0x600 a b", "--size: '0x600' is not a size WxH with sides 1 to 8192"},
      {"lanesim-snapshot", SNAPSHOT, "--size 800x600x3 a b",
       "--size: '800x600x3' is not a size WxH with sides 1 to 8192"},
      {"lanesim-snapshot", SNAPSHOT, "--size 9000x600 a b",
       "--size: '9000x600' is not a size WxH with sides 1 to 8192"},
      {"lanesim-snapshot", SNAPSHOT, "--size", "--size needs a value WxH"},
      {"lanesim-snapshot", SNAPSHOT, "a", "needs FILE and OUT.png (see --help)"},
      {"modelgen", MODELGEN, "", "needs one OUTDIR (see --help)"},
      {"modelgen", MODELGEN, "a b", "needs one OUTDIR (see --help)"},
      {"lanesim-inspect", INSPECT, "", "no FILE given (see --help)"},
      {"lanesim-replay", REPLAY, "--png ''", "--png needs a folder, not an empty name"},
      {"icongen", ICONGEN, "out name", "needs OUTDIR, NAME and at least one SIZE (see --help)"},
      {"icongen", ICONGEN, "out name 48 8", "size '8' is out of range (16 to 1024)"},
      {"icongen", ICONGEN, "out name 48x48", "size '48x48' is not a whole number"},
      {"fontgen", FONTGEN, "out a.ttf", "needs OUTDIR, REGULAR.ttf and BOLD.ttf (see --help)"},
      {"lanesim-lab", LAB, "--start 0 --steer 0", "--out DIR is missing"},
      {"lanesim-lab", LAB, "--start 0 --steer 0 --out d --seeds 0", "--seeds: '0' is out of range (1 to 100000)"},
      {"lanesim-lab", LAB, "--start 0 --steer 0 --out d --jobs", "--jobs needs a value"},
      {"lanesim-lab", LAB, "--start 0 --steer 0 --out d extra", "unexpected argument 'extra' (see --help)"},
      {"lanesim-lab", LAB, "merge --out d", "merge needs at least one SHARD_DIR"},
      {"lanesim-lab", LAB, "script --start 0", "--steer is missing"},
  };
  for (const Case& c : cases) {
    const Output o = run(c.path, c.arguments);
    EXPECT_EQ(o.status, 2) << c.tool << " " << c.arguments;
    // Comparing the whole stream, newline included, also fails on a second line or a stray
    // warning.
    EXPECT_EQ(o.err, std::string(c.tool) + ": " + c.message + "\n") << c.tool << " " << c.arguments;
    EXPECT_EQ(o.out, "") << c.tool << " " << c.arguments;
  }
}

TEST(ToolCommandLine, GoodValuesStillRun) {
  const Output probe = run(TICK_PROBE, "0.05");
  EXPECT_EQ(probe.status, 0) << probe.err;
  EXPECT_EQ(probe.out.rfind("ticks ", 0), 0u) << probe.out;
  // The seed is the largest 64-bit value, one below the one refused above, so the pair pins the
  // limit from both sides. Finding it again in the output shows that no digit was lost on the way.
  const Output soak = run(SOAK, "--ticks 2000 --seed 18446744073709551615");
  EXPECT_EQ(soak.status, 0) << soak.out << soak.err;
  EXPECT_NE(soak.out.find("run 1: seed 18446744073709551615, 2000 ticks"), std::string::npos) << soak.out;
  EXPECT_NE(soak.out.find("ok: "), std::string::npos) << soak.out;
}

// A tool whose output is its result does not report success when that output is lost.
TEST(ToolCommandLine, OutputThatCannotBeWrittenIsNoSuccess) {
  // Every write to this Linux device fails as if the disk were full. Systems without it skip the
  // test.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  struct Case {
    const char* tool;
    const char* path;
    const char* arguments;
  };
  // Each row is a command line that succeeds when its output can be written, so status 1 can come
  // only from the lost output.
  const Case cases[] = {
      {"tick_probe", TICK_PROBE, "0.05"},
      {"soak", SOAK, "--ticks 2000"},
      {"lanesim-score", SCORE, "10 7 3"},
      {"lanesim-inspect", INSPECT, "--help"},
  };
  for (const Case& c : cases) {
    // The redirection replaces the pipe as standard output. Short output may sit in a buffer until
    // it is flushed, so a program has to check that last step too and not only its print calls.
    const Output full = run(c.path, std::string(c.arguments) + " >/dev/full");
    EXPECT_EQ(full.status, 1) << c.tool;
    EXPECT_EQ(full.err, std::string(c.tool) + ": cannot write to standard output\n") << c.tool;
  }
}

// --help and --version are output too: lost, they are status 1 and one line, in every program.
TEST(ToolCommandLine, HelpAndVersionThatCannotBeWrittenAreStatusOne) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  for (const Tool& tool : kTools) {
    for (const char* option : {"--help", "--version"}) {
      const Output full = run(tool.path, std::string(option) + " >/dev/full");
      EXPECT_EQ(full.status, 1) << tool.name << " " << option;
      EXPECT_EQ(full.err, std::string(tool.name) + ": cannot write to standard output\n") << tool.name;
    }
  }
}

// lanesim-lab's figures are part of its result: a sweep, a merge and a script whose standard
// output is lost end with status 1 and one line, though the sweep's files are written.
TEST(ToolCommandLine, LabOutputThatCannotBeWrittenIsNoSuccess) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const std::string dir = ::testing::TempDir() + "lab-full-" + std::to_string(::getpid());
  const std::string sweep = dir + "/sweep", merged = dir + "/merged";
  // The order counts: the merge reads the folder that the sweep before it has written.
  const std::string cases[] = {
      "--start -3:3:3 --steer 0 --out " + sweep,
      "merge --out " + merged + " " + sweep,
      "script --start 0 --steer 0",
  };
  for (const std::string& arguments : cases) {
    const Output full = run(LAB, arguments + " >/dev/full");
    EXPECT_EQ(full.status, 1) << arguments;
    EXPECT_EQ(full.err, "lanesim-lab: cannot write to standard output\n") << arguments;
  }
  // The figures are lost but the files must not be: both folders still have to hold the table and
  // the map.
  for (const std::string& folder : {sweep, merged}) {
    EXPECT_EQ(::access((folder + "/throws.csv").c_str(), R_OK), 0) << folder;
    EXPECT_EQ(::access((folder + "/map.png").c_str(), R_OK), 0) << folder;
  }
  // EXPECT failures do not leave the test, so the folder is removed after a failed check as well.
  std::filesystem::remove_all(dir);
}

}  // namespace
