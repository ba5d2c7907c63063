// The game world's classes by name, their shared-pointer handles and the list
// types, so that the class families can refer to each other without
// including each other.
//
// Ownership: every object is held by shared pointers, as the world lists hold
// them. Where an object points back to the one that holds it (an action to
// its snake, a snake to its player) the reference is non-owning, so that a
// finished game, a dead snake and a cleared list free their memory.
#pragma once
#include <memory>
#include <vector>

#include "framework/TList.h"

// A colour: red, green, blue and an optional alpha, each 0..1. Colours are
// held by value: no rule of the game changes a colour that another object
// holds too, so each object's own copy is all it needs.
using Color = std::vector<float>;

class TSnake;
class TSnakeLiving;
class TSnakeRotten;
class TSnakePart;
class TSnakeAction;
class TBuff;
class TSpieler;
class TMenschlicherSpieler;
class TAISpieler;
class TWand;
class TGeschoss;
class TPartikel;
class TGame;
class TMenue;

using TSnakePtr = std::shared_ptr<TSnake>;
using TSnakePartPtr = std::shared_ptr<TSnakePart>;
using TSnakeActionPtr = std::shared_ptr<TSnakeAction>;
using TBuffPtr = std::shared_ptr<TBuff>;
using TSpielerPtr = std::shared_ptr<TSpieler>;
using TMenschlicherSpielerPtr = std::shared_ptr<TMenschlicherSpieler>;
using TAISpielerPtr = std::shared_ptr<TAISpieler>;
using TWandPtr = std::shared_ptr<TWand>;
using TGeschossPtr = std::shared_ptr<TGeschoss>;
using TPartikelPtr = std::shared_ptr<TPartikel>;
using TGamePtr = std::shared_ptr<TGame>;
using TMenuePtr = std::shared_ptr<TMenue>;

// A snake's body, neck first. A corpse shares the list object of the snake
// it came from.
using PartList = fw::TList<TSnakePartPtr>;
using PartListPtr = std::shared_ptr<PartList>;
