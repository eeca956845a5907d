#pragma once
// Controls are addressed by their form names: a kind and a number, so that
// 按钮14 is {Button, 14} and 透明标签3 is {SongLabel, 3}.

namespace platform {

enum class ControlKind {
    Button,      // 按钮
    EditBox,     // 编辑框
    Label,       // 标签
    SongLabel,   // 透明标签
    ComboBox,    // 组合框
    FileDialog,  // 通用对话框 (no window of its own)
};

struct ControlId {
    ControlKind kind;
    int number;
    friend bool operator==(ControlId a, ControlId b) { return a.kind == b.kind && a.number == b.number; }
    friend bool operator!=(ControlId a, ControlId b) { return !(a == b); }
};

constexpr ControlId button(int n) { return {ControlKind::Button, n}; }
constexpr ControlId editBox(int n) { return {ControlKind::EditBox, n}; }
constexpr ControlId label(int n) { return {ControlKind::Label, n}; }
constexpr ControlId songLabel(int n) { return {ControlKind::SongLabel, n}; }
constexpr ControlId comboBox(int n) { return {ControlKind::ComboBox, n}; }
constexpr ControlId fileDialog(int n) { return {ControlKind::FileDialog, n}; }

}  // namespace platform
