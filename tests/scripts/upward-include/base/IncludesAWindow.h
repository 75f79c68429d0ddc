#pragma once
#include "base/Base.h"
#include "things/ui/ThingWindow.h"
