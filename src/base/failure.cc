/*
 * Raises the program's numbered errors and gives their wording. fail throws a Failure with a
 * number and a subject, and what() finds the text for that number through standardText.
 */
#include "base/failure.h"

namespace velmorix {

// Only the number decides this text; the subject is not part of it. The lookup just returns string
// literals, so it cannot throw, and the pointer outlives the Failure.
const char* Failure::what() const noexcept { return standardText(number_); }

void fail(int number, std::string subject) { throw Failure(number, std::move(subject)); }

const char* standardText(int number) {
  switch (number) {
    case kIllegalFunctionCall: return "Illegal function call";
    case kOutOfMemory: return "Out of memory";
    case kSubscriptOutOfRange: return "Subscript out of range";
    case kTypeMismatch: return "Type mismatch";
    case kOutOfStringSpace: return "Out of string space";
    case kBadFileNameOrNumber: return "Bad file name or number";
    case kFileNotFound: return "File not found";
    case kFileAlreadyOpen: return "File already open";
    case kDiskFull: return "Disk full";
    case kInputPastEnd: return "Input past end of file";
    case kBadFileName: return "Bad file name";
    case kTooManyFiles: return "Too many files";
    case kPermissionDenied: return "Permission denied";
    case kPathFileAccessError: return "Path/File access error";
    case kPathNotFound: return "Path not found";
    // A stop by signal has a number like the other errors, so it gets its text the same way.
    case kStoppedBySigHup: return "Stopped by SIGHUP";
    case kStoppedBySigInt: return "Stopped by SIGINT";
    case kStoppedBySigTerm: return "Stopped by SIGTERM";
  }
  // Numbers outside the table still end the run with a readable line.
  return "Unprintable error";
}

}  // namespace velmorix
