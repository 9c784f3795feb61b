#include "platform/batch/batch_machine.h"

namespace platform::batch {

bool BatchBackend::WaitInput(int timeoutMs, std::deque<KeyEvent>&) {
  if (timeoutMs != 0) throw KeyWaitInBatch();
  return false;
}

}  // namespace platform::batch
