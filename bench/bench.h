#pragma once

#include <string>
#include <vector>

#include "hvopc_driver.h"

struct Figure {
    enum Bound { AtLeast, AtMost };

    std::string what;
    double measured;
    Bound bound;
    double target;
    std::string unit;
    std::string detail;
};

using Figures = std::vector<Figure>;

// A quick run is far too short to say anything.
void MeasureCosts(bool quick, Figures& figures);
void MeasureTickRates(bool quick, Figures& figures);
void MeasureGrowth(bool quick, Figures& figures);

struct Item {
    std::string name;
    std::string type;
};

std::vector<Item> Counters(size_t count);

// Writes a file in which each group has these items, and answers its name. Ids count on from 0 through all groups.
const WCHAR* WriteConfiguration(const std::vector<Item>& items, double hertz, size_t groups = 1);

// Ends the program if a step of the set-up fails, since the figures would then be of something else.
void Require(bool condition, const char* what);
