#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench/bench.h"

std::vector<Item> Counters(size_t count) {
    std::vector<Item> items;
    for (size_t i = 0; i < count; ++i)
        items.push_back({"counter." + std::to_string(i), "UINT32"});
    return items;
}

const WCHAR* WriteConfiguration(const std::vector<Item>& items, double hertz, size_t groups) {
    std::ofstream file("bench.toml");
    file << "[[server]]\nopcServerName = 'HV.Simulation.DA.1'\n";
    for (size_t group = 0, id = 0; group < groups; ++group) {
        file << "[[server.group]]\nsampleRate = " << hertz << '\n';
        for (const auto& [name, type] : items)
            file << "[[server.group.value]]\nid = " << id++ << "\nname = '" << name << "'\ntype = '" << type << "'\n";
    }
    return WTEXT("bench.toml");
}

void Require(bool condition, const char* what) {
    if (!condition)
        throw std::runtime_error(what);
}

int main(int argc, char** argv) try {
    namespace fs = std::filesystem;
    const bool quick = argc == 2 && argv[1] == std::string("--quick");
    Require(argc == 1 || quick, "the only argument is --quick");

    const fs::path folder = fs::temp_directory_path() / ("hvopc-bench-" + std::to_string(getpid()));
    Require(fs::create_directory(folder), "no folder to work in");
    fs::current_path(folder);

    Figures figures;
    Require(InitDriver(0, WTEXT("hvopc-bench"), 0) == 0, "InitDriver failed");
    MeasureGrowth(quick, figures);  // first, while the heap has no slack in which growth could hide
    MeasureTickRates(quick, figures);
    MeasureCosts(quick, figures);
    ExitDriver(0);
    fs::remove_all(folder);

    bool allReached = true;
    for (const Figure& figure : figures) {
        const bool atLeast = figure.bound == Figure::AtLeast;
        const bool reached = atLeast ? figure.measured >= figure.target : figure.measured <= figure.target;
        allReached &= reached;
        std::printf("%-52s %7.2f %-5s %s %-5g %-7s %s\n", figure.what.c_str(), figure.measured, figure.unit.c_str(),
                    atLeast ? ">=" : "<=", figure.target,
                    quick     ? ""
                    : reached ? "ok"
                              : "MISSED",
                    figure.detail.c_str());
    }
    return quick || allReached ? 0 : 1;
} catch (const std::exception& error) {
    std::fprintf(stderr, "hvopc-bench: %s\n", error.what());
    return 1;
}
