// A fixed table of 13-byte name cells with a one-byte letter column and a
// number column beside it, rows numbered from 1, allocated once.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "host/memory.h"

namespace velmorix {

// The width of every file name the program keeps, blank-padded.
inline constexpr int kNameLength = 13;

template <typename Number, int Capacity>
class NameTable {
 public:
  static constexpr int kCapacity = Capacity;

  // The three columns share one block: one allocation, and no allocator
  // bookkeeping between them on pages of their own.
  NameTable()
      : block_(new unsigned char[kBlockSize]),
        numbers_(reinterpret_cast<Number*>(block_.get())),
        names_(reinterpret_cast<char*>(block_.get() + kNumbersSize)),
        letters_(block_.get() + kNumbersSize + Capacity * kNameLength) {}

  // Populates the memory of rows 1 to count, for a caller about to fill
  // them all.
  void populateRows(int count) {
    const auto rows = static_cast<size_t>(count);
    populateMemory(numbers_, rows * sizeof(Number));
    populateMemory(names_, rows * kNameLength);
    populateMemory(letters_, rows);
  }

  // The 13 bytes of a row's name.
  char* name(int row) { return names_ + (row - 1) * kNameLength; }
  const char* name(int row) const { return names_ + (row - 1) * kNameLength; }
  unsigned char& letter(int row) { return letters_[row - 1]; }
  unsigned char letter(int row) const { return letters_[row - 1]; }
  Number& number(int row) { return numbers_[row - 1]; }
  Number number(int row) const { return numbers_[row - 1]; }

  // Fills a row: the name cut or blank-padded to 13 bytes.
  void set(int row, const char* name, size_t length, unsigned char letter, Number number) {
    char* cell = this->name(row);
    size_t take = length < kNameLength ? length : kNameLength;
    std::memcpy(cell, name, take);
    std::memset(cell + take, ' ', kNameLength - take);
    letters_[row - 1] = letter;
    numbers_[row - 1] = number;
  }

 private:
  // The numbers first, where the block's alignment suits them.
  static constexpr size_t kNumbersSize = Capacity * sizeof(Number);
  static constexpr size_t kBlockSize = kNumbersSize + Capacity * kNameLength + Capacity;

  std::unique_ptr<unsigned char[]> block_;
  Number* numbers_;
  char* names_;
  unsigned char* letters_;
};

}  // namespace velmorix
