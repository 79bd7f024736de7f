/*
 * Holds one process-wide folder path, created as "data" on first use and shared by reference.
 */
#include "sim/model/format/data_folder.h"

#include <utility>

namespace lanivox {
namespace {

std::string& folder() {
  static std::string value = "data";
  return value;
}

}  // namespace

void setDataFolder(std::string value) { folder() = std::move(value); }
const std::string& dataFolder() { return folder(); }

}  // namespace lanivox
