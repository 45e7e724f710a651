#pragma once

#include <gtest/gtest.h>

#include "common/regional.h"
#include "support/base_conectada.h"

// The connected company database with the regional settings pinned to a
// decimal comma.
class BaseConsulta : public BaseConectada {
protected:
    Regional::Fijacion region_{Regional::Ajustes::ComaDecimal()};
};
