/*
 * Registers the test tasks and the journal type with the behaviour-tree library during static
 * initialisation. A tree asset then names a task by its string, such as bttest.Act, and sets
 * members by their field strings. These strings must agree with the texts that the helpers in
 * BtFixture.h write.
 */
#include "tests/engine/ai/BtTestTasks.h"

#include "engine/ai/bt/SharedTypes.h"
#include "engine/ai/bt/TaskReflect.h"

namespace engine::bt::test {
namespace {

// The type name has to equal the one in the variable list of a test asset, or the Journal variable
// cannot be declared.
const bool kJournalType = RegisterSharedType<Journal>("SharedJournal");

const auto kCheck = TaskReflect<Check>("bttest.Check")
                        .Base<Conditional>()
                        .Field("Value", &Check::Value)
                        .Field("Label", &Check::Label)
                        .Field("Log", &Check::Log);
// Act's Updates counter is left out because it is run state that OnStart resets, not something an
// asset sets.
const auto kAct = TaskReflect<Act>("bttest.Act")
                      .Base<Action>()
                      .Field("Ticks", &Act::Ticks)
                      .Field("Fail", &Act::Fail)
                      .Field("Label", &Act::Label)
                      .Field("Log", &Act::Log);
const auto kWrite = TaskReflect<Write>("bttest.Write")
                        .Base<Action>()
                        .Field("Output", &Write::Output)
                        .Field("Value", &Write::Value);
const auto kRead = TaskReflect<Read>("bttest.Read")
                       .Base<Conditional>()
                       .Field("Input", &Read::Input)
                       .Field("Expected", &Read::Expected)
                       .Field("Log", &Read::Log);
const auto kThrow = TaskReflect<Throw>("bttest.Throw").Base<Action>();
// One field for each form of value: plain numbers, text, an enum, a vector and shared variables.
const auto kFields = TaskReflect<Fields>("bttest.Fields")
                         .Base<Action>()
                         .Field("Count", &Fields::Count)
                         .Field("Speed", &Fields::Speed)
                         .Field("State", &Fields::State)
                         .Field("Kind", &Fields::Kind)
                         .Field("Point", &Fields::Point)
                         .Field("Fade", &Fields::Fade)
                         .Field("Target", &Fields::Target);

}  // namespace
}  // namespace engine::bt::test
