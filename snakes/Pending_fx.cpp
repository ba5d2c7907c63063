// Stand-ins until projectiles land; removed as their files arrive.
#include "Projectiles.h"

int TGeschoss::Create(float, float, float, float, const Color&, float, int, int) { return 0; }
int TGeschoss::Update() { return 0; }
int TGeschoss::Draw() { return 0; }
int TGeschoss::CheckCollision() { return 0; }
