#pragma once
// Alignments asked for and not done yet, across all objects: done together
// once control is back in the event loop, and before anything is painted
// (a picture taken at once must show the controls where they belong).

namespace toolkit {

class TFmxObject;

// Asks for the object's alignment of its children, done together with the
// others asked so: children added one after another are aligned once.
void RealignSoon(TFmxObject &object);

// Does every alignment asked for and not done yet (none of an object that is
// updating; its EndUpdate does it).
void SettlePendingAlignments();

} // namespace toolkit
