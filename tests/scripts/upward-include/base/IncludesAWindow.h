#pragma once
#include "base/Base.h"
#include "ui/things/ThingWindow.h"
