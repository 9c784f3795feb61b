/*
 * Serves key waits from a preset count of answers; a poll leaves that count untouched.
 */
#include "platform/batch/batch_machine.h"

namespace platform::batch {

bool BatchBackend::WaitInput(int timeoutMs, std::deque<KeyEvent>& into) {
  if (timeoutMs == 0) return false;
  if (answers_ <= 0) throw KeyWaitInBatch();
  --answers_;
  into.push_back(answer_);
  return true;
}

}  // namespace platform::batch
