// Recording a live session as a replay script: the seed and game set-up, then what every tick
// took of the input (tick_inputs.h) before the tick that took it, runs of ticks that took
// nothing folded into one "tick N", and a verify of the world's hash at the end. lanesim-replay
// runs the file as it stands and reproduces the session.
//
// The tick only hands commands to a lock-free queue; a thread of the recorder's own formats and
// writes them, whole lines only, and writes what it has every few milliseconds, so the file is
// a valid script up to its last line however the program ends. A file that cannot be written
// (no room left, a failing disk) stops the recording with one message on standard error; the
// file keeps its whole lines (a line half written is cut off) and play goes on. So does a queue
// the writer could not keep up with.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "sim/app/tick_inputs.h"
#include "sim/recording/spsc_queue.h"
#include "sim/script/replay_script.h"

namespace lanivox {

class SessionRecorder {
 public:
  // Ticks that took nothing are written at most this many at a time, so that an idle player's
  // ticks reach the file too.
  static constexpr std::uint64_t kLongestTickRun = 1000;

  SessionRecorder() = default;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;
  ~SessionRecorder();

  // Creates (or empties) the regular file at `path`. False with `error` set when it cannot be
  // made ready (a FIFO is refused, not waited on); the recorder then records nothing.
  bool open(const std::string& path, std::string& error);
  // Starts the writer, which writes `header` first (lines of '#' comments, each ending in '\n').
  void start(const std::string& header);

  // Producer side: one thread at a time, and the same one while ticks run.
  // A command of the set-up (seed, players, game), before the first tick.
  void add(const replay::Command& command);
  // One tick that ran, with what it took.
  void tick(std::span<const TickInput> events);
  // After the last tick: the pending ticks, a verify of `hash`, and the writer's end (it writes
  // all that came and closes the file). Returns false when the recording did not reach the file
  // whole (its message was printed).
  bool finish(std::uint64_t hash);

  // Where the writer's messages go (standard error by default); for tests.
  void setMessageStream(std::FILE* stream) { messages_ = stream; }

 private:
  void push(const replay::Command& command);
  void flushIdle();
  void writerLoop();
  bool writeOut(std::string& buffer);
  void fail(const std::string& what);

  using Queue = SpscQueue<replay::Command, 1u << 16>;
  std::unique_ptr<Queue> queue_ = std::make_unique<Queue>();
  std::uint64_t idle_ = 0;          // producer: ticks not yet written
  bool overflowed_ = false;         // producer: a push failed; nothing more is pushed
  std::atomic<bool> lost_{false};   // set with overflowed_, for the writer to report
  std::atomic<bool> stopping_{false};
  std::atomic<bool> failed_{false};  // the writer stopped writing
  std::thread writer_;
  int fd_ = -1;
  std::uint64_t written_ = 0;  // writer: bytes on disk
  std::string path_;
  std::FILE* messages_ = stderr;
};

}  // namespace lanivox
