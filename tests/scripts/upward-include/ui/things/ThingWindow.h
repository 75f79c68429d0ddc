#pragma once
#include "things/Thing.h"
#include "ui/base/BaseWindow.h"
