#include "host/disk.h"

namespace velmorix {

std::string newVersionName(std::string_view name) { return "." + std::string(name) + ".velmorix-new"; }

}  // namespace velmorix
