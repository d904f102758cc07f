#pragma once
// Removing an exchanger or a comment and keeping every number that refers to
// them right.

namespace voran {

// Removes exchanger `exchanger`: the removal of its heat duty and its
// heat-transfer coefficient is recorded for the variants, every later
// exchanger moves down one place with its circle, the heat-duty and
// coefficient references of the equation texts, measurement definitions and
// group members to later exchangers are lowered by one (those to the removed
// one become 0), the record is sized and the task marked modified. Nothing
// happens for a number outside 1..Exchangers.Count. Callers check first that
// nothing uses the exchanger.
void DeleteExchanger(int exchanger);

// Removes comment `comment`: every later comment moves down one place with
// its position, the record is sized and the task marked modified. Nothing
// happens for a number outside 1..Comments.Count.
void RemoveComment(int comment);

}  // namespace voran
