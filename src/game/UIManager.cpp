#include "game/UIManager.h"

void UIManager::Awake() { Instance = this; }
