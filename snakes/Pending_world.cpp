// Stand-ins until the game world lands; removed as its files arrive.
#include "Actions.h"
#include "Buffs.h"
#include "Game.h"
#include "Players.h"
#include "Snake.h"
#include "Wall.h"

// These world lists start as null pointers, and CreateWorldLists below leaves them that way.
std::shared_ptr<fw::TList<TSnakePtr>> CorpseList;
std::shared_ptr<fw::TList<TWandPtr>> WallList;
std::shared_ptr<fw::TList<TPartikelPtr>> ParticleList;
std::shared_ptr<fw::TList<TSpielerPtr>> PlayerList;
std::shared_ptr<fw::TList<TGeschossPtr>> ProjectileList;
void CreateWorldLists() {}
// Particle and respawn end times are counted from this clock, which starts at 0.
int32_t FrameTime = 0;
int PlayerCounter = 0;
int GameState = 0;
TGamePtr CurrentGame;
// While this stays 0, DrawMenu1's start and end buttons react to hovering only and never act.
int MenuMouseDown = 0;
TSektorPtr TGame::GameSektor;
TGame::TGame() : fpsTimer(0) {}
int TGame::prepareSektor() { return 0; }
int TGame::Init() { return 0; }
// Create returns null, so StartGame leaves CurrentGame null.
TGamePtr TGame::Create(int, int) { return nullptr; }

TWandPtr TWand::Create(float, float, float, float, int) { return nullptr; }
int TWand::CheckCollision(float, float, float) const { return 0; }
int TWand::Draw() { return 0; }
float Distance(float, float, float, float) { return 0; }
float ManhattanDistance(float, float, float, float) { return 0; }
// With 0 here, KillSnake's spawn_angle equals the snake's own heading.
float AngleDifference(float, float, float, float, float) { return 0; }
int DistanceInt(int, int, int, int) { return 0; }
float VectorLength(float, float) { return 0; }

const std::string kSnakeWithoutOwner;
TSnakePartPtr TSnakePart::Create(float, float, float, int, const Color&) { return nullptr; }
TSnakePartPtr TSnakePart::Create2(const TSnakePart&, const Color&) { return nullptr; }
SnakeOwner::SnakeOwner(const TSpielerPtr&) {}
TSnake::TSnake() : aussehen(0), lastPartUpdate(0), CurrentACtionTime(0) {}
TSnake::~TSnake() = default;
int TSnake::ResizeParts(int) { return 0; }
int TSnake::TeileAnpassen() { return 0; }
int TSnake::AddPart(const TSnakePartPtr&, const Color&) { return 0; }
int TSnake::CheckCollision(int) { return 0; }
int TSnake::MOVE_Left() { return 0; }
int TSnake::MOVE_Right() { return 0; }
int TSnake::Attack() { return 0; }
int TSnake::NewActionPossible() { return 0; }
int TSnake::Choke() { return 0; }
int TSnake::SchwanzHieb() { return 0; }
int TSnake::Move() { return 0; }
void TSnake::DrawBody(float, float, float, int) const {}
int TSnakeLiving::Draw() { return 1; }
// Create yields null, so every caller that keeps its result holds no snake.
TSnakePtr TSnakeLiving::Create(int, float, float, const TSpielerPtr&, float, int, const Color&) { return nullptr; }
int TSnakeRotten::Draw() { return 1; }
TSnakePtr TSnakeRotten::Create(const TSnake&) { return nullptr; }
TSnakePtr TSnakeRotten::Create2(int, float, float, const TSpielerPtr&, float, int, const Color&) { return nullptr; }

TSnakeActionPtr TSnakeAction::CreateIdle(TSnake&, int) { return nullptr; }
void TSnakeAction::Bind(TSnake&, const TSnakeActionPtr&) {}
// Each action's Move here returns a fixed value and changes no position.
int TSnakeIdle::Move() { return 1; }
int TSnakeSpawn::Update() { return 0; }
int TSnakeSpawn::Move() { return 0; }
TSnakeActionPtr TSnakeSpawn::Create(TSnake&) { return nullptr; }
int TSnakeBiteAttack::Move() { return 1; }
int TSnakeChoking::Move() { return 1; }
TSnakeActionPtr TSnakeChoking::Create(TSnake&) { return nullptr; }
TSnakeTailSlash::TSnakeTailSlash() : SlashDir(0) {}
int TSnakeTailSlash::Move() { return 1; }
int TSnakeTailSlash::Init() { return 0; }
TSnakeActionPtr TSnakeTailSlash::Create(TSnake&) { return nullptr; }
int TSnakeTailSlash::TeileAnpassen() { return 0; }
int TSnakeMenue::Move() { return 0; }
TSnakeActionPtr TSnakeMenue::Create(TSnake&) { return nullptr; }

// Update never returns -1, so StartUpdate never replaces a buff with Tbuff_nothing.
int TBuff_Godmode::Update() { return 1; }
TBuffPtr TBuff_Godmode::Create(float, int) { return nullptr; }
int TBuff_SpeedUp::Update() { return 1; }
TBuffPtr TBuff_SpeedUp::Create(float, int) { return nullptr; }
TBuffPtr Tbuff_nothing::Create(float, int) { return nullptr; }

TSpieler::TSpieler() : aussehen(0) {}
int TSpieler::KillSnake() { return 0; }
int TSpieler::RespawnSnake() { return 0; }
TMenschlicherSpielerPtr TSpieler::AddHuman(int, const Color&) { return nullptr; }
TAISpielerPtr TSpieler::AddAI(int, const Color&) { return nullptr; }
// Both probes return 0 and leave hitX and hitY unwritten, so callers keep whatever those held
// before.
int TSpieler::SimpelCollision(float, float, float, float&, float&) const { return 0; }
int TSpieler::SimpelCollision_Wallcheck(float, float, float, float&, float&) const { return 0; }
// The human's Update and Draw do nothing and return 0.
int TMenschlicherSpieler::Update() { return 0; }
int TMenschlicherSpieler::Draw() { return 0; }
