#pragma once

// A row of the benchmark table: the project's work and a baseline that does the least the same
// job needs (parse the answer, read the file, write and flush the bytes), run alternately in the
// same process so that both meet the same machine, caches and disk. Each figure is the median of
// its runs; the ratio is the median of the pairs' ratios, which a passing disturbance moves least.
//
//   TPairedFigure f = RunPairs(15, [&] { ...untimed setup...; TStopwatch w; work(); return w.Seconds(); },
//                                  [&] { TStopwatch w; baseline(); return w.Seconds(); });
//   PrintFigure("resume of a 3,000-event game.bin", "read() of the whole file", f, 2.0);

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

struct TStopwatch
{
    std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
    double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(); }
};

struct TPairedFigure
{
    double Project = 0, Baseline = 0, Ratio = 0;
};

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Both callables return the seconds of the part they time. One unmeasured pair warms up first.
template <typename Project, typename Baseline> TPairedFigure RunPairs(int pairs, Project project, Baseline baseline)
{
    project();
    baseline();
    std::vector<double> p, b, r;
    for (int i = 0; i < pairs; ++i) {
        // Alternate which goes first, so neither always finds the other's leftovers.
        double tp, tb;
        if (i % 2) {
            tb = baseline();
            tp = project();
        } else {
            tp = project();
            tb = baseline();
        }
        p.push_back(tp);
        b.push_back(tb);
        r.push_back(tb > 0 ? tp / tb : 0);
    }
    return {Median(p), Median(b), Median(r)};
}

inline void PrintHeader(const char *title)
{
    std::printf("%s (%u cores)\n", title, std::thread::hardware_concurrency());
    std::printf("%-52s %11s  %-40s %11s %7s %8s\n", "measure", "project", "baseline", "baseline", "ratio", "target");
}

inline void PrintFigure(const std::string &measure, const std::string &baselineName, const TPairedFigure &f,
                        double target)
{
    std::printf("%-52s %8.3f ms  %-40s %8.3f ms %7.2f %5s%.1f%s\n", measure.c_str(), f.Project * 1e3,
                baselineName.c_str(), f.Baseline * 1e3, f.Ratio, "<= ", target, f.Ratio <= target ? "" : "  MISSED");
    std::fflush(stdout);
}
