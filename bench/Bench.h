#pragma once
// A tiny registry for benchmarks that print figures. Each benchmark prints
// its own lines ("name: value unit", ratios against a baseline measured in
// the same run); nothing here judges a figure, the machines are too noisy.

#include <QString>
#include <functional>
#include <vector>

namespace bench {

struct Entry {
    const char *name;
    std::function<void()> run;
};

inline std::vector<Entry> &registry()
{
    static std::vector<Entry> entries;
    return entries;
}

struct Registrar {
    Registrar(const char *name, std::function<void()> run) { registry().push_back({name, std::move(run)}); }
};

void print(const QString &line);

} // namespace bench

#define CORVANE_BENCH_CAT2(a, b) a##b
#define CORVANE_BENCH_CAT(a, b) CORVANE_BENCH_CAT2(a, b)
#define CORVANE_BENCH(name)                                                                        \
    static void CORVANE_BENCH_CAT(bench_fn_, __LINE__)();                                          \
    static bench::Registrar CORVANE_BENCH_CAT(bench_reg_, __LINE__)(name, &CORVANE_BENCH_CAT(bench_fn_, __LINE__)); \
    static void CORVANE_BENCH_CAT(bench_fn_, __LINE__)()
