# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
"""The keys of each run and what must be heard after each (speech.py plays them). A step's
texts are the window's own, compared white space aside; Orca's words for roles are its
Chinese ones (文本 text, 按钮 button, 只读 read-only, 通知 notification, 警告 alert)."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))


def _lines(name):
    with open(os.path.join(HERE, "..", "e2e", name), encoding="utf-8") as f:
        return [line for line in f.read().split("\n") if line]


# Amount 1000, tax rate 13, rows 30 and 50, Yes to the remainder question: the result pane.
TYPICAL_PANE = _lines("typical-run.pane")
TITLE = "合同金额大小写转换   By quenfar"
QUESTION = "合同付款比例合计不是100%，最后一期比例和金额会倒算哦？"


class Step:
    """key: what xdotool presses ("type:TEXT" types it; "release" lets the page's program
    through), None for no key (what Orca says at its start, or what came of earlier keys).
    says: texts that Orca must say after the key (and the synthesiser receive); spoken: texts
    only the synthesiser must receive (Say All); not_said: texts that must not come."""

    def __init__(self, key, about, says=(), spoken=(), not_said=(), pool=None, pooled=()):
        self.key, self.about = key, about
        self.says, self.spoken, self.not_said = list(says), list(spoken), list(not_said)
        # pool: the name of the steps whose utterances are taken together; pooled: texts that
        # what the steps of that pool said, together, must hold (checked at this step).
        self.pool, self.pooled = pool, list(pooled)

    def check(self, orca, spoken, folded, heard, pools):
        problems = []
        if self.pool:
            pools.setdefault(self.pool, []).extend(orca)
        together = folded("".join(pools.get(self.pool, [])))
        for text in self.pooled:
            if folded(text) not in together:
                problems.append("the keys of %s together did not say %r" % (self.pool, text))
        said = folded("".join(orca))
        received = heard("".join(spoken))
        for text in self.says:
            if folded(text) not in said:
                problems.append("Orca did not say %r (it said %r)" % (text, orca))
            elif heard(text) not in received:
                problems.append("the synthesiser did not receive %r (it got %r)" % (text, spoken))
        for text in self.spoken:
            if heard(text) not in received:
                problems.append("the synthesiser did not receive %r (it got %r)" % (text, spoken))
        for text in self.not_said:
            if folded(text) in said:
                problems.append("Orca said %r, which it should not (it said %r)" % (text, orca))
        return problems


def field(label, role="文本", value=None):
    """What entering a field says: its label, its role, and its text when it has one."""
    return [label, role] + ([value] if value else [])


def reading_the_pane(entered, shown_lines):
    """Shift+Tab onto the result pane (entered: what naming it says) and its current line; then
    its lines one by one with Down as the pane shows them (wrapped), every installment's clause
    heard whole across them; then Say All from the start."""
    return [
        Step("shift+Tab", "Shift+Tab: the result pane and its current line",
             says=entered + ["付款比例：30%"]),
        Step("ctrl+End", "Ctrl+End: to the end"),
        Step("ctrl+Home", "Ctrl+Home: the first line", says=["付款比例：30%"], pool="lines"),
    ] + [
        Step("Down", "Down: the next shown line", pool="lines") for _ in range(shown_lines)
    ] + [
        Step(None, "the lines read one by one, together", pool="lines", pooled=TYPICAL_PANE),
        Step("ctrl+Home", "Ctrl+Home: back to the first line", says=["付款比例：30%"]),
        Step("KP_Add", "Say All: the whole clause", spoken=TYPICAL_PANE),
    ]


WINDOW = [
    Step(None, "the window opens on the rule editor", says=[TITLE, "规则：", "文本"]),
    Step("shift+Tab", "Shift+Tab: the last row, empty", says=field("第1次比例: ")),
    Step("type:30", "30 typed"),
    Step("shift+Tab", "Shift+Tab: the tax rate, empty", says=field(" 税  率 ：")),
    Step("type:13", "13 typed"),
    Step("shift+Tab", "Shift+Tab: 减少付款次数", says=["减少付款次数", "按钮"]),
    Step("space", "减少付款次数 with one row: the warning", says=["警告", "已经不能再删除了！", "OK", "按钮"]),
    Step("Return", "OK: the row stays", says=["减少付款次数", "按钮"], not_said=["已删除"]),
    Step("shift+Tab", "Shift+Tab: 增加付款次数", says=["增加付款次数", "按钮"]),
    Step("space", "增加付款次数 pressed", says=["通知", "已增加第2次比例"]),
    Step("space", "增加付款次数 pressed again", says=["通知", "已增加第3次比例"]),
    Step("Tab", "Tab: 减少付款次数", says=["减少付款次数", "按钮"]),
    Step("space", "减少付款次数 pressed", says=["通知", "已删除第3次比例"]),
    Step("Tab", "Tab: the tax rate, filled", says=field(" 税  率 ：", value="13")),
    Step("Tab", "Tab: the first row, filled", says=field("第1次比例: ", value="30")),
    Step("Tab", "Tab: the added row, empty", says=field("第2次比例:")),
    Step("type:50", "50 typed"),
    Step("Tab", "Tab: round to the rule editor", says=["规则：", "文本"]),
    Step("shift+Tab", "Shift+Tab: the added row, filled", says=field("第2次比例:", value="50")),
    Step("shift+Tab", "Shift+Tab: the first row, filled", says=field("第1次比例: ", value="30")),
    Step("shift+Tab", "Shift+Tab: the tax rate, filled", says=field(" 税  率 ：", value="13")),
    Step("shift+Tab", "Shift+Tab: 减少付款次数", says=["减少付款次数", "按钮"]),
    Step("shift+Tab", "Shift+Tab: 增加付款次数", says=["增加付款次数", "按钮"]),
    Step("shift+Tab", "Shift+Tab: 计算", says=["计算", "按钮"]),
    Step("shift+Tab", "Shift+Tab: the amount, empty", says=field("合同金额：")),
    Step("Tab", "Tab: 计算", says=["计算", "按钮"]),
    Step("space", "计算 with no amount: the refusal's box",
         says=["警告", "错误", "请输入合同金额！", "OK", "按钮"]),
    Step("Return", "OK: back on 计算, nothing else", says=["计算", "按钮"], not_said=["通知"]),
    Step("shift+Tab", "Shift+Tab: the amount, empty again", says=field("合同金额：")),
    Step("type:1000", "1000 typed"),
    Step("shift+Tab", "Shift+Tab: the result pane, empty",
         says=["计算结果", "只读", "文本", "按每期付款填写好的条款，可复制到合同中"]),
    Step("Tab", "Tab: the amount, filled", says=field("合同金额：", value="1000")),
    Step("Tab", "Tab: 计算", says=["计算", "按钮"]),
    Step("space", "计算: the remainder question", says=["提示", QUESTION, "Yes", "按钮"]),
    Step("Tab", "Tab: No", says=["No", "按钮"]),
    Step("space", "No: back on 计算, nothing computed", says=["计算", "按钮"],
         not_said=["通知", "计算完成"]),
    Step("space", "计算 again: the question", says=["提示", QUESTION, "Yes", "按钮"]),
    Step("Return", "Yes: computed, and said so with no further key",
         says=["通知", "计算完成，共3期，条款见计算结果"]),
    Step("shift+Tab", "Shift+Tab: the amount, filled", says=field("合同金额：", value="1000")),
] + reading_the_pane(["计算结果", "只读", "文本"], shown_lines=12)


def page(browser):
    """The page in a browser, its program's download held back for its first seconds: what the
    fields' labels say there (the label's own text; Orca calls an entry 输入), the boxes' own
    buttons (是, 否, 确定), and the typing into a field before the program has loaded."""
    entry = lambda label, value=None: field(label, "输入", value)
    return [
        Step(None, "the page opens", says=[TITLE]),
        Step("Tab", "Tab: the rule editor", says=["规则", "输入"]),
        Step("Tab", "Tab: the result pane, empty", says=["计算结果", "输入"]),
        Step("Tab", "Tab: 复制", says=["复制", "按钮"]),
        Step("Tab", "Tab: the amount, empty, while the program still loads",
             says=entry("合同金额：")),
        # Typed at once: digits, heard as typed, never taken as the screen reader's commands
        # (1 would be its next heading).
        Step("type:1000", "1000 typed before the program has loaded", says=["1", "0"],
             not_said=["标题", "未找到"]),
        Step("release", "the program's download let through"),
        Step("Tab", "Tab: 计算", says=["计算", "按钮"]),
        Step("Tab", "Tab: 增加付款次数", says=["增加付款次数", "按钮"]),
        Step("Tab", "Tab: 减少付款次数", says=["减少付款次数", "按钮"]),
        # In Firefox Orca takes the focus on 确定 before Firefox reports the box active, and
        # names no button (see the README).
        Step("Return", "减少付款次数 with one row: the warning",
             says=["警告", "已经不能再删除了！"] + (["确定", "按钮"] if browser == "chromium" else [])),
        Step("Return", "确定: the row stays", not_said=["已删除"]),
        Step("shift+Tab", "Shift+Tab: 增加付款次数", says=["增加付款次数", "按钮"]),
        Step("Return", "增加付款次数 pressed", says=["已增加第2次比例"]),
        Step("Tab", "Tab: 减少付款次数", says=["减少付款次数", "按钮"]),
        Step("Tab", "Tab: the tax rate, empty", says=entry(" 税  率 ：")),
        Step("type:13", "13 typed"),
        Step("Tab", "Tab: the first row, empty", says=entry("第1次比例: ")),
        Step("type:30", "30 typed"),
        Step("Tab", "Tab: the added row, empty", says=entry("第2次比例:")),
        Step("type:50", "50 typed"),
        Step("shift+Tab", "Shift+Tab: the first row, filled", says=entry("第1次比例: ", "30")),
        Step("shift+Tab", "Shift+Tab: the tax rate, filled", says=entry(" 税  率 ：", "13")),
        Step("shift+Tab", "Shift+Tab: 减少付款次数", says=["减少付款次数", "按钮"]),
        Step("Return", "减少付款次数 pressed", says=["已删除第2次比例"]),
        Step("shift+Tab", "Shift+Tab: 增加付款次数", says=["增加付款次数", "按钮"]),
        Step("Return", "增加付款次数 pressed again", says=["已增加第2次比例"]),
        Step("Tab", "Tab: 减少付款次数", says=["减少付款次数", "按钮"]),
        Step("Tab", "Tab: the tax rate, filled", says=entry(" 税  率 ：", "13")),
        Step("Tab", "Tab: the first row, filled", says=entry("第1次比例: ", "30")),
        Step("Tab", "Tab: the added row, empty again", says=entry("第2次比例:")),
        Step("type:50", "50 typed"),
        Step("shift+Tab", "Shift+Tab: the first row", says=entry("第1次比例: ", "30")),
        Step("shift+Tab", "Shift+Tab: the tax rate", says=entry(" 税  率 ：", "13")),
        Step("shift+Tab", "Shift+Tab: 减少付款次数", says=["减少付款次数", "按钮"]),
        Step("shift+Tab", "Shift+Tab: 增加付款次数", says=["增加付款次数", "按钮"]),
        Step("shift+Tab", "Shift+Tab: 计算", says=["计算", "按钮"]),
        Step("shift+Tab", "Shift+Tab: the amount, filled", says=entry("合同金额：", "1000")),
        Step("ctrl+a", "the amount selected"),
        Step("BackSpace", "and deleted"),
        Step("Tab", "Tab: 计算", says=["计算", "按钮"]),
        Step("Return", "计算 with no amount: the refusal's box",
             says=["错误", "请输入合同金额！", "确定", "按钮"]),
        # The browsers give the focus back to 计算 without a word from Orca.
        Step("Return", "确定: nothing else", not_said=["计算完成", "已增加", "已删除"]),
        Step("shift+Tab", "Shift+Tab: the amount, empty", says=entry("合同金额：")),
        Step("type:1000", "1000 typed"),
        Step("Tab", "Tab: 计算", says=["计算", "按钮"]),
        Step("Return", "计算: the remainder question", says=["提示", QUESTION, "是", "按钮"]),
        Step("Return", "是: computed, and said so with no further key",
             says=["计算完成，共3期，条款见计算结果"]),
        Step("shift+Tab", "Shift+Tab: the amount, filled", says=entry("合同金额：", "1000")),
        Step("shift+Tab", "Shift+Tab: 复制", says=["复制", "按钮"]),
    ] + reading_the_pane(["计算结果", "输入"], shown_lines=7) + [
        # No on the question, last: after 否, Firefox ends the box as a window of its own and
        # Orca is silent until the next key (see the README).
        # Say All left Orca at the end of the page: the first Tab is silent in Chromium.
        Step("Tab", "Tab: out of the pane"),
        Step("Tab", "Tab: the amount", says=entry("合同金额：", "1000")),
        Step("Tab", "Tab: 计算", says=["计算", "按钮"]),
        Step("Tab", "Tab: 增加付款次数", says=["增加付款次数", "按钮"]),
        Step("Tab", "Tab: 减少付款次数", says=["减少付款次数", "按钮"]),
        Step("Return", "减少付款次数 pressed: the remainder's row goes", says=["已删除第3次比例"]),
        Step("shift+Tab", "Shift+Tab: 增加付款次数", says=["增加付款次数", "按钮"]),
        Step("shift+Tab", "Shift+Tab: 计算", says=["计算", "按钮"]),
        Step("Return", "计算: the question again", says=["提示", QUESTION, "是", "按钮"]),
        Step("Tab", "Tab: 否", says=["否", "按钮"]),
        Step("Return", "否: nothing computed", not_said=["计算完成", "已增加", "已删除"]),
    ]


SCENARIOS = {"window": WINDOW, "firefox": page("firefox"), "chromium": page("chromium")}
