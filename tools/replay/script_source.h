// Where a replay script is read from: a file or standard input, read through a small buffer so
// that a read error is told apart from the end of the script.
#pragma once

#include <streambuf>
#include <string>

namespace lanivox::replay {

class ScriptSource : public std::streambuf {
 public:
  // Standard input.
  ScriptSource();
  // The file at `path`; a folder is refused. FIFOs and pipes are read as they come (process
  // substitution gives one).
  explicit ScriptSource(const std::string& path);
  ~ScriptSource() override;
  ScriptSource(const ScriptSource&) = delete;
  ScriptSource& operator=(const ScriptSource&) = delete;

  // Empty while the source opened and every read so far worked; else what went wrong
  // ("Is a directory", …).
  const std::string& error() const { return error_; }

 protected:
  int_type underflow() override;

 private:
  int fd_ = -1;
  bool owned_ = false;
  std::string error_;
  char buffer_[65536];
};

}  // namespace lanivox::replay
