/*
 * Polls report no key; positive and negative timeouts alike throw KeyWaitInBatch.
 */
#include "platform/batch/batch_machine.h"

namespace platform::batch {

bool BatchBackend::WaitInput(int timeoutMs, std::deque<KeyEvent>&) {
  if (timeoutMs == 0) return false;
  throw KeyWaitInBatch();
}

}  // namespace platform::batch
