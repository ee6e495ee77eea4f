// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// Speed of the core: one amount in words, and a whole schedule computed and rendered.
// The report is written to standard error; the schedule's trace goes to /dev/null.

#include "ChangeMoney.h"
#include "schedule.h"

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <iostream>

#include <fcntl.h>
#include <unistd.h>

namespace {

const std::vector<std::string> kAmounts = {
    "0.05",    "1996.00",  "100000001.00",         "1234567890000.00",
    "9000.69", "-1010.10", "99999999999999999.99", "10001000000000000.00",
};

void BM_Num2MoneyFormat(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state) {
        std::string words = Num2MoneyFormat(kAmounts[i]);
        benchmark::DoNotOptimize(words);
        i = (i + 1) % int(kAmounts.size());
    }
}
BENCHMARK(BM_Num2MoneyFormat);

void BM_CountAndRender(benchmark::State &state)
{
    const int installments = int(state.range(0));
    const bool taxed = state.range(1) != 0;
    // Rates of 0.01 to 0.09 percent, then a remainder row for the rest.
    std::vector<Decimal> rates;
    for (int k = 0; k < installments - 1; ++k)
        rates.push_back(*Decimal::fromText("0.0" + std::to_string(1 + k % 9)));
    const Decimal contract = *Decimal::fromText("123456789.87");
    const std::string tax = taxed ? "13" : "";
    const std::string rule =
        "付款比例：$rate%,小写金额：$lowMoney,大写金额：$upMoney,税率为：$tax_rate,不含税金额：$amount_notax,税额为：$amount_tax";
    for (auto _ : state) {
        const CountResult result = count(contract, rates, tax, installments);
        std::string text = getResult(rule, tax, result.mondels);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * installments);
}
BENCHMARK(BM_CountAndRender)
    ->ArgsProduct({{12, 1000}, {0, 1}})
    ->ArgNames({"installments", "taxed"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // The report goes to standard error, the trace that count writes to /dev/null.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
