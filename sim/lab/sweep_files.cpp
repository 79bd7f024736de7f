/*
 * Turns a sweep's description, throws and summaries into text, reads the first two back, and
 * handles the files that hold them. A throws file carries each throw's plan beside its result, and
 * readThrowsCsv compares that plan with what throwAt gives for the grid, so rows of a different
 * plan are refused. The grid must therefore be known first; readSweep recovers it from the JSON
 * that describeSweep wrote. Functions that report failure return a message, and an empty string
 * means success.
 */
#include "sim/lab/sweep_files.h"

#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "sim/lab/shortest_number.h"

namespace lanivox::lab {
namespace {

// Rounded to four decimals, so 2 strikes in 3 throws give 0.6667. Values that must be read back
// exactly go through shortest instead.
std::string rate(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

// Gives one field more than there are commas, so empty fields at the end of a line are kept; a
// throw without an entry reading ends in three of them. Quotes have no special meaning.
std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = line.find(',', at);
    fields.push_back(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return fields;
}

// The whole text must be the number: from_chars skips no leading space, and a rest as in "12x" is
// refused by the check on `end`. `value` may already have changed when this returns false.
template <class Number>
bool readNumber(const std::string& text, Number& value) {
  if (text.empty() || text[0] == '+') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool readFlag(const std::string& text, bool& value) {
  if (text != "0" && text != "1") return false;
  value = text == "1";
  return true;
}

// Bitwise equality: -0 and 0 differ, as they may in a throw.
template <class Number>
bool sameBits(Number a, Number b) {
  // Takes only types of four or eight bytes; bit_cast doesn't compile for other sizes.
  if constexpr (sizeof(Number) == 4) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  } else {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  }
}

nlohmann::json rangeJson(const Range& range) {
  return {{"first", range.first}, {"last", range.last}, {"steps", range.steps}};
}

// A missing key or a wrong type throws a json exception, so this has to be called where one is
// caught, as in readSweep.
Range rangeFrom(const nlohmann::json& json) {
  return {json.at("first").get<double>(), json.at("last").get<double>(),
          json.at("steps").get<int>()};
}

// A strike leaves no pins and leaveText gives "" for it, which would show as a bare ":12" in the
// list of common leaves. The throws file keeps the empty text, because parseLeave reads it back as
// no pins.
std::string leaveCell(std::uint16_t standing) {
  return standing == 0 ? std::string("X") : leaveText(standing);
}

}  // namespace

// The order here is also the order in throwsCsvRow and the field numbers in readThrowsCsv, which
// expects 17 fields and this exact header. A change to the columns has to be made in all three.
std::string throwsCsvHeader() {
  return "throw,start_step,steer_step,cell_start,cell_steer,seed,start,steer,pinfall,leave,"
         "strike,gutter,settled,ticks,entry_x,board,angle";
}

std::string throwsCsvRow(const ThrowRecord& record) {
  const PlannedThrow& planned = record.planned;
  const ThrowResult& result = record.result;
  std::string row;
  row += std::to_string(planned.index) + ',' + std::to_string(planned.startStep) + ',' +
         std::to_string(planned.steerStep) + ',' + shortest(planned.cellStart) + ',' +
         shortest(planned.cellSteer) + ',' + std::to_string(planned.params.seed) + ',' +
         shortest(planned.params.startX) + ',' + shortest(planned.params.steer) + ',' +
         std::to_string(result.pinfall) + ',' + leaveText(result.standing) + ',' +
         (result.pinfall == kPinCount ? "1" : "0") + ',' + (result.gutter ? "1" : "0") + ',' +
         (result.settled ? "1" : "0") + ',' + std::to_string(result.ticks) + ',';
  // The last three fields have three forms: position, board and angle; position and angle with an
  // empty board for a ball in the gutter; or all empty when there is no reading. readThrowsCsv
  // tells them apart by which fields are empty.
  if (result.entry) {
    row += shortest(result.entry->x) + ',' +
           (result.entry->inGutter ? std::string() : std::to_string(result.entry->board)) + ',' +
           shortest(result.entry->entryAngle);
  } else {
    row += ",,";
  }
  return row;
}

std::string throwsCsv(const std::vector<ThrowRecord>& records) {
  std::string text = throwsCsvHeader() + '\n';
  for (const ThrowRecord& record : records) text += throwsCsvRow(record) + '\n';
  return text;
}

// Appends to `records` without clearing it. When a line is refused, the records of the lines
// before it have already been added, so a caller has to discard them or stop on an error.
std::string readThrowsCsv(const std::string& text, const Grid& grid,
                          std::vector<ThrowRecord>& records) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  if (!std::getline(in, line) || line != throwsCsvHeader()) {
    return "line 1: not the header of a throws file";
  }
  ++number;
  const std::uint64_t throws = grid.throws();
  while (std::getline(in, line)) {
    ++number;
    const std::string where = "line " + std::to_string(number) + ": ";
    const std::vector<std::string> f = splitFields(line);
    if (f.size() != 17) return where + "expected 17 fields";
    ThrowRecord record;
    std::uint64_t index;
    // The range is checked before throwAt is asked for the plan, since an index of grid.throws()
    // or more names no throw.
    if (!readNumber(f[0], index) || index >= throws) return where + "no throw of this grid";
    const PlannedThrow planned = throwAt(grid, index);
    int startStep, steerStep, pinfall, ticks;
    double cellStart, cellSteer, steer;
    float start;
    std::uint32_t seed;
    // Exact comparison works because shortest writes numbers that read back to the same bits. The
    // start is read as a float, the type of startX, since sameBits takes two values of one type.
    if (!readNumber(f[1], startStep) || !readNumber(f[2], steerStep) ||
        !readNumber(f[3], cellStart) || !readNumber(f[4], cellSteer) || !readNumber(f[5], seed) ||
        !readNumber(f[6], start) || !readNumber(f[7], steer) || startStep != planned.startStep ||
        steerStep != planned.steerStep || !sameBits(cellStart, planned.cellStart) ||
        !sameBits(cellSteer, planned.cellSteer) || seed != planned.params.seed ||
        !sameBits(start, planned.params.startX) || !sameBits(steer, planned.params.steer)) {
      return where + "the cell, seed, start or steer is not the grid's for throw " + f[0];
    }
    record.planned = planned;
    ThrowResult& result = record.result;
    bool strike;
    // The fields have to agree with each other: a leave of "7-10" has two bits set, so the pinfall
    // must be 8 and the strike flag 0.
    if (!readNumber(f[8], pinfall) || !parseLeave(f[9], result.standing) ||
        !readFlag(f[10], strike) || !readFlag(f[11], result.gutter) ||
        !readFlag(f[12], result.settled) || !readNumber(f[13], ticks) || ticks < 1 ||
        pinfall != kPinCount - std::popcount(result.standing) || strike != (pinfall == kPinCount)) {
      return where + "the result does not add up";
    }
    result.pinfall = pinfall;
    result.ticks = ticks;
    // One filled field is enough to make this a reading, and then position and angle are both
    // required. Only the board may be empty, which marks the gutter; otherwise it must lie from 1
    // to kBoards.
    if (!f[14].empty() || !f[15].empty() || !f[16].empty()) {
      game::ShotReading entry;
      entry.inGutter = f[15].empty();
      if (!readNumber(f[14], entry.x) || !readNumber(f[16], entry.entryAngle) ||
          (!entry.inGutter &&
           (!readNumber(f[15], entry.board) || entry.board < 1 || entry.board > game::kBoards))) {
        return where + "the entry is not a position, board and angle";
      }
      result.entry = entry;
    }
    records.push_back(record);
  }
  return {};
}

std::string cellsCsv(const std::vector<CellStats>& cells) {
  std::string text =
      "start_step,steer_step,start,steer,throws,strike_rate,mean_pinfall,gutter_rate,"
      "common_leaves\n";
  for (const CellStats& cell : cells) {
    std::string leaves;
    // summarise has put the most common leaves first, so the first three are enough. Spaces and
    // colons keep them in one CSV field, as in "X:12 10:5 7-10:2".
    for (std::size_t i = 0; i < cell.leaves.size() && i < 3; ++i) {
      if (!leaves.empty()) leaves += ' ';
      leaves += leaveCell(cell.leaves[i].first) + ':' + std::to_string(cell.leaves[i].second);
    }
    text += std::to_string(cell.startStep) + ',' + std::to_string(cell.steerStep) + ',' +
            shortest(cell.start) + ',' + shortest(cell.steer) + ',' + std::to_string(cell.throws) +
            ',' + rate(cell.strikeRate()) + ',' + rate(cell.meanPinfall()) + ',' +
            rate(cell.gutterRate()) + ',' + leaves + '\n';
  }
  return text;
}

std::string entriesCsv(const std::vector<EntryBin>& bins) {
  std::string text = "board,angle,throws,strikes,strike_rate\n";
  for (const EntryBin& bin : bins) {
    text += std::to_string(bin.board) + ',' + std::to_string(bin.angle) + ',' +
            std::to_string(bin.throws) + ',' + std::to_string(bin.strikes) + ',' +
            rate(bin.strikeRate()) + '\n';
  }
  return text;
}

std::string describeSweep(const SweepDescription& sweep) {
  const Grid& g = sweep.grid;
  // ordered_json keeps the keys in the order given here, where plain json would sort them.
  // readSweep asks for each of these keys, so a key renamed here must be renamed there. The
  // doubles have to survive the trip exactly, as the plans made from the grid are compared bit by
  // bit.
  const nlohmann::ordered_json json = {
      {"start", rangeJson(g.start)},
      {"steer", rangeJson(g.steer)},
      {"seeds", g.seeds},
      {"firstSeed", g.firstSeed},
      {"startSpread", g.startSpread},
      {"steerSpread", g.steerSpread},
      {"maxTicks", g.maxTicks},
      {"metric", metricName(sweep.metric)},
      {"shard", {{"index", sweep.shard.index}, {"count", sweep.shard.count}}},
  };
  return json.dump(2) + '\n';
}

std::string readSweep(const std::string& text, SweepDescription& sweep) {
  try {
    const nlohmann::json json = nlohmann::json::parse(text);
    // Filled apart from `sweep`, which is assigned only once all checks have passed, so a failed
    // read leaves the caller's description as it was.
    SweepDescription read;
    read.grid.start = rangeFrom(json.at("start"));
    read.grid.steer = rangeFrom(json.at("steer"));
    read.grid.seeds = json.at("seeds").get<std::uint32_t>();
    read.grid.firstSeed = json.at("firstSeed").get<std::uint32_t>();
    read.grid.startSpread = json.at("startSpread").get<double>();
    read.grid.steerSpread = json.at("steerSpread").get<double>();
    read.grid.maxTicks = json.at("maxTicks").get<int>();
    if (!parseMetric(json.at("metric").get<std::string>(), read.metric)) return "unknown metric";
    read.shard.index = json.at("shard").at("index").get<std::uint32_t>();
    read.shard.count = json.at("shard").at("count").get<std::uint32_t>();
    if (std::string error = checkGrid(read.grid); !error.empty()) return error;
    // Shards count from 0: with a count of 4 the indices are 0 to 3.
    if (read.shard.count < 1 || read.shard.index >= read.shard.count) return "bad shard";
    sweep = read;
    return {};
  } catch (const nlohmann::json::exception& e) {
    return std::string("not a sweep description: ") + e.what();
  }
}

// The index is written as it is, from 0, so the last of four shards gets
// "throws-shard-3-of-4.csv". Each shard has its own name, so several can share a directory.
std::string throwsFileName(const Shard& shard) {
  if (shard.count == 1) return "throws.csv";
  return "throws-shard-" + std::to_string(shard.index) + "-of-" + std::to_string(shard.count) +
         ".csv";
}

std::string sweepFileName(const Shard& shard) {
  if (shard.count == 1) return "sweep.json";
  return "sweep-shard-" + std::to_string(shard.index) + "-of-" + std::to_string(shard.count) +
         ".json";
}

std::string writeFileAtomically(const std::string& path, const std::string& content) {
  // The temporary file lies beside the target because a rename is atomic only within one file
  // system. The process id keeps two processes writing the same path apart; two threads of one
  // process would share the name.
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return "cannot write " + temporary + ": " + std::strerror(errno);
  const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  // fflush hands the buffered bytes to the system and fsync waits until they are on disk. Both
  // come before the rename, or a crash could leave the final name on incomplete content.
  const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  // Taken before fclose and remove, either of which can change errno.
  const int savedErrno = errno;
  // Closed even after a failed write, so that the handle isn't leaked.
  const bool closed = std::fclose(file) == 0;
  if (!written || !flushed || !closed) {
    std::remove(temporary.c_str());
    return "cannot write " + temporary + ": " + std::strerror(savedErrno ? savedErrno : EIO);
  }
  // Replaces an existing file in one step: a reader finds either the old content or the new, both
  // whole.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int renameErrno = errno;
    std::remove(temporary.c_str());
    return "cannot rename " + temporary + " to " + path + ": " + std::strerror(renameErrno);
  }
  return {};
}

std::string prepareOutputDir(const std::string& dir) {
  std::error_code error;
  // Creates missing parents too, and a directory that already exists is no error.
  std::filesystem::create_directories(dir, error);
  if (error) return "cannot create " + dir + ": " + error.message();
  const std::string probe =
      (std::filesystem::path(dir) / ".lanesim-lab-probe").string() + std::to_string(::getpid());
  // create_directories also succeeds on an existing directory that can't be written to; creating a
  // file there shows whether it can.
  std::FILE* file = std::fopen(probe.c_str(), "wb");
  if (file == nullptr) return "cannot write in " + dir + ": " + std::strerror(errno);
  std::fclose(file);
  std::remove(probe.c_str());
  return {};
}

std::string readWholeFile(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read " + path;
  std::ostringstream text;
  text << in.rdbuf();
  // The test is on `in`, not on `text`: copying an empty file sets the fail bit of `text`, yet it
  // counts here as read, with empty content. `content` is left alone on an error.
  if (in.bad()) return "cannot read " + path;
  content = text.str();
  return {};
}

}  // namespace lanivox::lab
