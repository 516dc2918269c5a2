#pragma once

#include <algorithm>
#include <functional>
#include <vector>

// Cases timed one after another in every round, so a burst of load on the
// machine falls on all of them alike; each case's median in milliseconds.
inline std::vector<double> MedianTimes(int rounds,
                                       const std::vector<std::function<double()>>& cases) {
    std::vector<std::vector<double>> times(cases.size());
    for (int i = 0; i < rounds; ++i) {
        for (size_t c = 0; c < cases.size(); ++c) times[c].push_back(cases[c]());
    }
    std::vector<double> medians;
    for (auto& v : times) {
        std::sort(v.begin(), v.end());
        medians.push_back(v[v.size() / 2]);
    }
    return medians;
}
