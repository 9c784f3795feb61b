// The hot-key dispatcher: one routine serves every screen. It owns the toggles that the Ctrl
// keys change and the follow-up key an action asks it to run next.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "kscrib/entry/hot_keys.h"
#include "kscrib/entry/line_editor.h"
#include "kscrib/frame/commit_point.h"
#include "kscrib/frame/frame_context.h"
#include "kscrib/screen/keys.h"
#include "kscrib/settings/settings.h"
#include "kscrib/settings/toggles.h"

namespace kscrib {

class HotKeyDispatcher : public HotKeys {
 public:
  // toggleContext gives the toggles the state of the screen shown; optionsChanged runs after
  // a toggle that may have changed the name or date options.
  HotKeyDispatcher(KeyReader& keys, LineEditor& editor, EntryContext& entry, Settings& settings,
                   FrameContext& context, std::function<ToggleContext()> toggleContext,
                   std::function<void()> optionsChanged);

  // A hot key that is a unit of its own is committed when its action returns.
  void Dispatch(Key& code) override;
  void CommandEnded() override {
    if (commitPoint_ != nullptr) commitPoint_->CommandEnded();
  }
  void SetCommitPoint(CommitPoint* point) { commitPoint_ = point; }
  Toggles& toggles() { return toggles_; }

  // A global key whose screen lives outside the frame (the reports, the relationship screen,
  // the tools): the frame binds it once to the action that runs the screen. The action gets
  // the code and leaves the command code the screen hands back (usually the no-op code).
  using Action = std::function<void(Key& code)>;
  void Bind(Key code, Action action) { bound_[platform::KeyIndex(code)] = std::move(action); }

 private:
  void DispatchOnce(Key& code);

  KeyReader& keys_;
  Screen& screen_;
  LineEditor& editor_;  // constructed after the dispatcher: used only once a key arrives
  EntryContext& entry_;
  Settings& settings_;
  FrameContext& context_;
  std::function<ToggleContext()> toggleContext_;
  std::function<void()> optionsChanged_;
  Toggles toggles_;
  std::array<Action, platform::kKeyCount> bound_{};
  CommitPoint* commitPoint_ = nullptr;
  bool pendingKey_ = false;
  Key pendingCode_ = code::kNoOp;
};

}  // namespace kscrib
