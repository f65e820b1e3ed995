#pragma once
// The model's own check, at the start of every fuzzing process: on host
// answers written out by hand (a merge, a fill, two sources at one price) it
// must state the rows written out by hand.

void checkModelOnPlantedStates();
