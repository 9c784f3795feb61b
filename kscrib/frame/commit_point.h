// The one place where a command's unit of work ends. Every command the program runs (a key
// of the person screen, a hot key at any screen, a tool, a step of the location sort) ends
// here: what it wrote is committed, so that a run killed after it loses nothing of it. The
// person form, and the forms reached from it by the Alt keys, are one unit: it ends when the
// person form does, since its records point at each other.
#pragma once

#include "kscrib/frame/frame_context.h"
#include "kscrib/storage/storage.h"

namespace kscrib {

class CommitPoint {
 public:
  CommitPoint(Storage& storage, FrameContext& context) : storage_(storage), context_(context) {}

  // Whether a command starting now is a unit of its own: no person form is open and no
  // other command's writes are in progress (a hot key typed inside a form that wrote joins
  // that form's unit, which ends with the form).
  bool CommandMayCommit() const {
    return !context_.personEdited && !storage_.UnitInProgress();
  }
  // The end of a command that was a unit of its own.
  void CommandEnded() {
    if (context_.personEdited) return;
    storage_.Commit();
    storage_.CheckBetweenCommands();
  }

 private:
  Storage& storage_;
  FrameContext& context_;
};

}  // namespace kscrib
