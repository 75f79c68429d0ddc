#pragma once
#include "base/Base.h"
#include "things/Thing.h"
