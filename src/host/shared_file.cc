/*
 * Handles forward their calls to one HostFile inside a reference-counted State, so destroying a
 * handle drops only its share of that state.
 */
#include "host/shared_file.h"

#include <algorithm>

namespace velmorix {

class SharedFile::Handle final : public HostFile {
 public:
  explicit Handle(std::shared_ptr<State> state) : state_(std::move(state)) {}

  uint64_t size() override { return state_->file().size(); }
  size_t readAt(uint64_t offset, char* buffer, size_t n) override { return state_->file().readAt(offset, buffer, n); }
  std::unique_ptr<FileView> view(size_t n) override { return state_->file().view(n); }
  void writeAt(uint64_t offset, const char* data, size_t n) override {
    state_->file().writeAt(offset, data, n);
    // A rewrite inside earlier data must not pull the end back: 6 bytes at 0, then 2 at 2, gives
    // max(6, 4) = 6.
    state_->writtenEnd = std::max(state_->writtenEnd, offset + n);
  }
  FileStatus status() override { return state_->file().status(); }
  // Leaves writtenEnd at its earlier maximum.
  void truncate() override { state_->file().truncate(); }

 private:
  std::shared_ptr<State> state_;
};

SharedFile::SharedFile(std::unique_ptr<HostFile> file) : state_(std::make_shared<State>(std::move(file))) {}

std::unique_ptr<HostFile> SharedFile::handle() { return std::make_unique<Handle>(state_); }

}  // namespace velmorix
