// Stand-ins until projectiles and particles land; removed as their files arrive.
#include "Particles.h"
#include "Projectiles.h"

int TGeschoss::Create(float, float, float, float, const Color&, float, int, int) { return 0; }
int TGeschoss::Update() { return 0; }
int TGeschoss::Draw() { return 0; }
int TGeschoss::CheckCollision() { return 0; }
int TPartikel_Blut::Draw() { return -1; }
TPartikelPtr TPartikel_Blut::Create(float, float, int, float, const Color&) { return nullptr; }
int TPartikel_Spawn_location::Draw() { return -1; }
TPartikelPtr TPartikel_Spawn_location::Create(float, float, int, float, const Color&) { return nullptr; }
int TPartikel_Spawn::Draw() { return -1; }
TPartikelPtr TPartikel_Spawn::Create(float, float, int, float, const Color&) { return nullptr; }
int TPartikel_Fleisch_stuecke::Draw() { return -1; }
TPartikelPtr TPartikel_Fleisch_stuecke::Create(float, float, int, float, const Color&) { return nullptr; }
int TPartikel_Text::Draw() { return -1; }
TPartikelPtr TPartikel_Text::Create2(const std::string&, float, float, int, float, const Color&) { return nullptr; }
