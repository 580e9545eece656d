#include "Medidas.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace vela::bench {

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Elapsed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

double Figures::Max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }

void ImprimirLinha(const char *name, const Figures &figures)
{
    std::printf("| %s | %.1f | %.1f | %zu |\n", name, figures.Median(), figures.Max(), figures.ms.size());
}

}  // namespace vela::bench
