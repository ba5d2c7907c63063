// Stand-ins until the computer players land; removed as their file arrives.
#include "AIPlayer.h"

TAISpieler::TAISpieler() : updateTimer(0) {}
int TAISpieler::Update() { return 0; }
int TAISpieler::Draw() { return 0; }
std::vector<float> TAISpieler::CheckNextFrames(int, float, int) { return {}; }
TSnakePtr FindTarget(const TSnake&, float) { return nullptr; }
float DistanceCapped(float, float, float, float, float) { return 0; }
std::shared_ptr<TAIDummyPoint> TAIDummyPoint::Create(float, float) { return nullptr; }
