#include "search/typo_variants.h"

#include <benchmark/benchmark.h>

namespace {

// The typo expression of a 20-character, two-word keyword text.
void BM_TypoVariants20(benchmark::State& state)
{
    const QString text = QStringLiteral("Fahrradschloss Kette");
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildTypoVariants(text));
}
BENCHMARK(BM_TypoVariants20);

} // namespace
