#pragma once
// A large room for the file benchmarks: the default room grown to about 2 000 nodes and
// 4 000 paths, every wall and glass named after an entry of the shipped data files.
#include <string>

class TRoomDocument;

struct TLargeRoomShape {
    int Nodes = 2000; // the room's own nodes, the five standard ones included
    int Paths = 4000; // the room's own paths, the eight default ones included
};

// Fills `doc` (started, with a new document) with the large room and solves it with the
// ideal plant duty, as a user saves it. Returns false when the room does not solve.
bool BuildLargeRoom(TRoomDocument &doc, const TLargeRoomShape &shape = {});
