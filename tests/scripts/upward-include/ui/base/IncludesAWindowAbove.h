#pragma once
#include "ui/base/BaseWindow.h"
#include "ui/things/ThingWindow.h"
