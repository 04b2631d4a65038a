// Nearest-rank median, 99th percentile and worst of a list of CPU times.
#include <algorithm>

#include "tools/showcost/sc.h"

static double sc_rank(const std::vector<uint64_t> &sorted, uint32_t percent)
{
    // The smallest value that at least percent % of the values do not exceed.
    size_t rank = (sorted.size() * percent + 99) / 100;
    return (double)sorted[rank ? rank - 1 : 0] / 1e6;
}

sc_summary sc_summarise(std::vector<uint64_t> ns)
{
    if (ns.empty())
        return sc_summary{0, 0, 0, 0};
    std::sort(ns.begin(), ns.end());
    return sc_summary{(uint32_t)ns.size(), sc_rank(ns, 50), sc_rank(ns, 99), (double)ns.back() / 1e6};
}
