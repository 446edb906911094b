// Failures of a run: every failing step throws a Failure carrying its error
// number, and the one error trap of the run sequence catches it.
#pragma once

#include <exception>
#include <string>

namespace velmorix {

// The error numbers a run can end with.
enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kTypeMismatch = 13,
  kOutOfStringSpace = 14,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kFileAlreadyOpen = 55,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
  // A run stopped by a signal ends with 128 + the signal's number, as a
  // shell reports a program ended by it.
  kStoppedBySigHup = 129,
  kStoppedBySigInt = 130,
  kStoppedBySigTerm = 143,
};

// A failed step: its error number and, where there is one, the file or name
// it concerns.
class Failure : public std::exception {
 public:
  Failure(int number, std::string subject) : number_(number), subject_(std::move(subject)) {}
  int number() const { return number_; }
  const std::string& subject() const { return subject_; }
  const char* what() const noexcept override;

 private:
  int number_;
  std::string subject_;
};

// Ends the current step with the given error number.
[[noreturn]] void fail(int number, std::string subject = {});

// The standard text of an error number, as the trap shows it.
const char* standardText(int number);

}  // namespace velmorix
