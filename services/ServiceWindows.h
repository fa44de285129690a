#pragma once
// The secondary windows of the shared services.
#include "services/TAbout_Main.h"
#include "services/TForm2.h"
#include "services/TUpdater.h"
