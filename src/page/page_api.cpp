// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The core as the page's script calls it (core-api.js beside this file): plain C functions
// over UTF-8 texts, each given as its bytes and their count (so that a text may hold any
// character, U+0000 included), in memory that the script allocates with the module's malloc;
// an answer that is more than a number is a JSON object in a string of the module's malloc.
// The script frees both.

#include "calculate.h"
#include "fieldcheck.h"
#include "richtext.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void appendJsonString(std::string &out, std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendBox(std::string &out, const Box &box)
{
    const char *kind = box.kind == Box::Kind::Warning    ? "warning"
                       : box.kind == Box::Kind::Question ? "question"
                                                         : "critical";
    out += "{\"kind\":\"";
    out += kind;
    out += "\",\"title\":";
    appendJsonString(out, box.title);
    out += ",\"text\":";
    appendJsonString(out, box.text);
    out += '}';
}

char *handedOver(const std::string &json)
{
    char *out = static_cast<char *>(std::malloc(json.size() + 1));
    if (out)
        std::memcpy(out, json.c_str(), json.size() + 1);
    return out;
}

int validity(Validity v)
{
    return v == Validity::Invalid ? 0 : v == Validity::Intermediate ? 1 : 2;
}

} // namespace

extern "C" {

// The calculate command. ratios: the ratio fields' texts, each followed by a line feed (a
// text field's value holds none); agreed: non-zero once the user answered Yes to the remainder
// question for these fields. The answer:
//   {"step":"refused","box":BOX}  {"step":"asked","box":BOX}
//   {"step":"done","appended":TEXT or null,"pane":TEXT,"markup":BOOL,"trace":TEXT}
// with BOX {"kind":"critical"|"question","title":TEXT,"text":TEXT}. Null when the ratios are
// not so terminated.
char *pc_calculate(const char *rule, std::size_t ruleSize, const char *contract,
                   std::size_t contractSize, const char *taxRate, std::size_t taxRateSize,
                   const char *ratios, std::size_t ratiosSize, int agreed)
{
    Fields fields;
    fields.rule.assign(rule, ruleSize);
    fields.contract.assign(contract, contractSize);
    fields.tax_rate.assign(taxRate, taxRateSize);
    const std::string_view rows(ratios, ratiosSize);
    std::size_t from = 0;
    while (from < rows.size()) {
        const std::size_t end = rows.find('\n', from);
        if (end == std::string_view::npos)
            return nullptr;
        fields.ratios.emplace_back(rows.substr(from, end - from));
        from = end + 1;
    }

    const Outcome o = calculate(fields, NumberLocale::zhCN(), agreed != 0);
    std::string json;
    switch (o.step) {
    case Outcome::Step::Refused:
    case Outcome::Step::Asked:
        json = o.step == Outcome::Step::Refused ? "{\"step\":\"refused\",\"box\":"
                                                : "{\"step\":\"asked\",\"box\":";
        appendBox(json, o.box);
        json += '}';
        break;
    case Outcome::Step::Done:
        json = "{\"step\":\"done\",\"appended\":";
        if (o.appendedRowText)
            appendJsonString(json, *o.appendedRowText);
        else
            json += "null";
        json += ",\"pane\":";
        appendJsonString(json, o.pane);
        json += o.markup ? ",\"markup\":true" : ",\"markup\":false";
        json += ",\"trace\":";
        appendJsonString(json, o.trace);
        json += '}';
        break;
    }
    return handedOver(json);
}

// The warning of 减少付款次数 with one row left, as BOX above.
char *pc_last_row_warning()
{
    std::string json;
    appendBox(json, lastRowWarning());
    return handedOver(json);
}

// What a field admits: 0 invalid (refuse the edit), 1 intermediate (keep it), 2 acceptable.
int pc_check_amount(const char *text, std::size_t size)
{
    return validity(checkAmountText(std::string_view(text, size), NumberLocale::zhCN()));
}

int pc_check_percentage(const char *text, std::size_t size)
{
    return validity(checkPercentageText(std::string_view(text, size)));
}

// What a screen reader is told while the focus stays where it is: kind 0, row n added; 1, row n
// removed; 2, the result written for n installments. A string of the module's malloc.
char *pc_notice(int kind, int n)
{
    return handedOver(kind == 0   ? rowAddedNotice(n)
                      : kind == 1 ? rowRemovedNotice(n)
                                  : resultNotice(n));
}

// Whether the result pane shows the text as markup.
int pc_might_be_rich_text(const char *text, std::size_t size)
{
    return mightBeRichText(std::string_view(text, size)) ? 1 : 0;
}

} // extern "C"
