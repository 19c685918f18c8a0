#!/usr/bin/env python3
"""Turns the schema descriptions of ebaykit/schema into the C++ classes of one service family.

Usage:
  xeno_gen.py --prefix TeBayF_ --name eBayFindingAPI --rtti-base 4500 --rtti-limit 4668
              --chunks 1 --outdir DIR [--root-classes] [--enum-tables] TYPES...

Writes DIR/NAME.h (every class of the family) and DIR/NAME_<i>.cpp (their type information,
property tables, enumeration tables and registration), split into chunks for parallel builds.
"""
import argparse
import keyword
import os
import re
import sys

PRIMITIVES = {
    "string": "TXWSDLString", "double": "TXWSDLDouble", "float": "TXWSDLFloat", "int": "TXWSDLInt",
    "integer": "TXWSDLInteger", "decimal": "TXWSDLDecimal", "boolean": "TXWSDLBoolean",
    "long": "TXWSDLLong", "dateTime": "TXWSDLDateTime", "time": "TXWSDLTime", "date": "TXWSDLDate",
    "duration": "TXWSDLDuration", "anyURI": "TXWSDLAnyURI", "token": "TXWSDLToken",
    "base64Binary": "TXWSDLBase64Binary", "positiveInteger": "TXWSDLPositiveInteger",
}

# Element names that are looked up with a leading underscore (they clash with reserved words).
UNDERSCORED = {"tag", "type", "name", "label", "unit", "in", "program"}

CPP_KEYWORDS = set(keyword.kwlist) | {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case",
    "catch", "char", "class", "compl", "concept", "const", "consteval", "constexpr", "constinit",
    "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
    "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float",
    "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept",
    "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected", "public",
    "register", "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw",
    "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void",
    "volatile", "wchar_t", "while", "xor", "xor_eq", "errno", "assert", "stdin", "stdout", "stderr",
    "EOF", "NULL", "TRUE", "FALSE", "DOMAIN", "linux", "unix",
}

# Members of the kit's base classes that a property accessor must not hide: those of every
# element, and those of the value classes for types with simple content.
BASE_MEMBERS = {
    "Clear", "IsNull", "Xmlns", "FParentClass", "Child", "SetChild", "Prop", "PropCount", "ClassName",
    "ClassInfo", "TypeInfo", "IsSimple", "IsArray", "RegisterClass", "FindClass", "CreateByName",
    "InternalPropertyAsAttibuteArray", "IsAttributeProperty", "ClassRTTIID", "ChildAs", "CopyFrom",
    "ToUnicodeString", "FromUnicodeString", "LoadFromStream", "LoadFromFile", "LoadFromZipFile",
    "SaveToStream", "SaveToFile", "SaveToZipFile",
}
VALUE_MEMBERS = {
    "ValueIsXML", "W3CStringValue", "SetW3CStringValue", "Value", "SetValue", "GetValue", "RaiseNull",
    "CheckNotNull", "RawText", "SetTable", "Is", "IsCustom", "AsGMTDateTime", "AsLocalDateTime",
    "SetAsGMTDateTime", "SetAsLocalDateTime", "Decode", "Encode", "MimeType", "FileName", "Encoding",
}


class Type:
    def __init__(self, name, kind):
        self.name = name
        self.kind = kind          # complex, simple-content, enum, simple, root, primitive, array
        self.base = None          # schema base type name (or xs:...)
        self.abstract = False
        self.elements = []        # (name, type, min, max)
        self.attributes = []      # (name, type)
        self.values = []
        self.rttiid = None
        self.strict = False
        self.item = None          # arrays: the item's class name


def parse(paths):
    types, roots, order, strict, namespace = {}, [], [], set(), None
    forced = None
    for path in paths:
        current = None
        with open(path, encoding="utf-8") as f:
            for raw in f:
                line = raw.rstrip("\n")
                if not line.strip() or line.lstrip().startswith("#"):
                    continue
                parts = line.split()
                head = parts[0]
                if head == "NAMESPACE":
                    namespace = namespace or parts[1]
                elif head == "RTTIID":
                    forced = int(parts[1])
                elif head == "STRICT":
                    strict.add(parts[1])
                elif head == "ROOT":
                    roots.append((parts[1], parts[3]))
                elif head in ("TYPE", "ENUM", "SIMPLE"):
                    name = parts[1]
                    if head == "TYPE" and len(parts) > 2 and parts[2] == "simple-content":
                        current = Type(name, "simple-content")
                        current.base = parts[3]
                    elif head == "TYPE":
                        current = Type(name, "complex")
                        rest = parts[2:]
                        if rest and rest[0] == "abstract":
                            current.abstract = True
                            rest = rest[1:]
                        if rest and rest[0] == ":":
                            current.base = rest[1]
                    else:
                        current = Type(name, "enum" if head == "ENUM" else "simple")
                        current.base = parts[3]
                    current.rttiid, forced = forced, None
                    if name in types:
                        sys.exit(f"type {name} declared twice")
                    types[name] = current
                    order.append(name)
                elif head == "=":
                    current.values.append(line.split("= ", 1)[1] if "= " in line else "")
                elif head == "@":
                    current.attributes.append((parts[1], parts[2]))
                else:
                    lo, hi = parts[2].split("..")
                    current.elements.append((parts[0], parts[1], lo, hi))
    for name in strict:
        types[name].strict = True
    return types, roots, order, namespace


class Family:
    def __init__(self, args):
        self.prefix = args.prefix
        self.types, self.roots, self.order, self.namespace = parse(args.types)
        self.root_classes = args.root_classes
        self.enum_tables = args.enum_tables
        self.classes = {}         # class name -> Type (every generated class)
        self.class_order = []
        self.arrays = {}          # array class name -> item class name
        self.build()

    # -- naming --------------------------------------------------------------------------------
    def resolve(self, type_name):
        """Class name for a schema type used as an element or attribute type."""
        if type_name.startswith("xs:"):
            prim = type_name[3:]
            if prim not in PRIMITIVES:
                sys.exit(f"unknown primitive {type_name}")
            return self.prefix + prim
        t = self.types.get(type_name)
        if t is None:
            sys.exit(f"unknown type {type_name}")
        if t.kind == "simple":
            return self.resolve(t.base)
        return self.prefix + type_name

    def array_of(self, item_class):
        name = item_class + "_Array"
        self.arrays.setdefault(name, item_class)
        return name

    # -- building ------------------------------------------------------------------------------
    def build(self):
        for prim, base in PRIMITIVES.items():
            t = Type(prim, "primitive")
            t.base = base
            self.add(self.prefix + prim, t)
        for name in self.order:
            t = self.types[name]
            if t.kind != "simple":
                self.add(self.prefix + name, t)
        if self.root_classes:
            for element, type_name in self.roots:
                if element == type_name or element.lower() == type_name.lower():
                    continue
                t = Type(element, "root")
                t.base = type_name
                self.add(self.prefix + element, t)
        for cls in list(self.class_order):
            for prop in self.own_props(self.classes[cls]):
                pass
        for array, item in sorted(self.arrays.items()):
            t = Type(array, "array")
            t.item = item
            self.add(array, t)

    def add(self, cls, t):
        if cls in self.classes:
            sys.exit(f"class {cls} generated twice")
        self.classes[cls] = t
        self.class_order.append(cls)

    def base_class(self, t):
        if t.kind == "primitive":
            return t.base
        if t.kind == "enum":
            return "TXWSDLEnum" if self.enum_tables else self.prefix + "string"
        if t.kind == "simple-content":
            return self.resolve(t.base)
        if t.kind in ("complex", "root"):
            return self.prefix + t.base if t.base else "TXWSDLClass"
        if t.kind == "array":
            return f"TXWSDLTypedArray<{t.item}, {t.item}_Enumerator>"
        raise AssertionError(t.kind)

    def parent_class(self, cls):
        base = self.base_class(self.classes[cls])
        return base if base in self.classes else None

    def own_props(self, t):
        """(declared name, accessor, class, is attribute) of the properties the type adds."""
        if t.kind not in ("complex", "simple-content"):
            return []
        if hasattr(t, "_props"):
            return t._props
        props = []
        for name, type_name, _lo, hi in t.elements:
            cls = self.resolve(type_name)
            if hi == "*" or (hi.isdigit() and int(hi) > 1):
                cls = self.array_of(cls)
            props.append((name, cls, False))
        for name, type_name in t.attributes:
            props.append((name, self.resolve(type_name), True))
        simple = t.kind == "simple-content"
        t._props = [(self.declared(n), self.accessor(n, simple), c, a) for n, c, a in props]
        return t._props

    def all_props(self, cls):
        parent = self.parent_class(cls)
        inherited = self.all_props(parent) if parent else []
        return inherited + self.own_props(self.classes[cls])

    @staticmethod
    def declared(name):
        return "_" + name if name.lower() in UNDERSCORED else name

    @staticmethod
    def accessor(name, simple):
        ident = Family.declared(name)
        if ident in CPP_KEYWORDS or ident in BASE_MEMBERS or (simple and ident in VALUE_MEMBERS):
            ident += "_"
        return ident

    # -- checks --------------------------------------------------------------------------------
    def check_no_recursion(self):
        """Children are built with their parent, so only arrays may lead back to a class."""
        state = {}

        def visit(cls, path):
            if state.get(cls) == "done":
                return
            if state.get(cls) == "busy":
                sys.exit("class contains itself: " + " -> ".join(path + [cls]))
            state[cls] = "busy"
            for _n, _a, child, _attr in self.all_props(cls):
                if self.classes[child].kind != "array":
                    visit(child, path + [cls])
            state[cls] = "done"

        for cls in self.class_order:
            visit(cls, [])

    def assign_rttiids(self, base, limit, hard_limit):
        next_id = base
        used = {t.rttiid for t in self.classes.values() if t.rttiid is not None}
        for cls in self.class_order:
            t = self.classes[cls]
            if t.rttiid is not None:
                continue
            while next_id in used:
                next_id += 1
            t.rttiid = next_id
            next_id += 1
        last = next_id - 1
        if last > hard_limit:
            sys.exit(f"RTTIIDs run to {last}, past {hard_limit}")
        if last > limit:
            print(f"note: {self.prefix} RTTIIDs run from {base} to {last}, past {limit}", file=sys.stderr)

    def declaration_order(self):
        done, out = set(), []

        def visit(cls):
            if cls in done:
                return
            parent = self.parent_class(cls)
            if parent:
                visit(parent)
            t = self.classes[cls]
            if t.kind == "array" and t.item in self.classes:
                visit(t.item)
            done.add(cls)
            out.append(cls)

        for cls in self.class_order:
            visit(cls)
        return out


def enum_ident(value, taken):
    ident = re.sub(r"[^A-Za-z0-9_]", "_", value) or "_"
    while ident in taken:
        ident += "_"
    taken.add(ident)
    return ident


def write_header(fam, name, path):
    guard = name.upper() + "_H"
    out = [
        f"// Classes of the {fam.prefix} family, generated from the schema descriptions. Do not edit.",
        f"#ifndef {guard}", f"#define {guard}", "",
        '#include "ebaykit/xwsdl_array.h"', '#include "ebaykit/xwsdl_values.h"', "",
        f'inline constexpr const char* {name}_Namespace = "{fam.namespace}";', "",
    ]
    order = fam.declaration_order()
    out += [f"class {cls};" for cls in order]
    out.append("")
    for cls in order:
        t = fam.classes[cls]
        if t.kind == "array":
            out.append(f"class {t.item}_Enumerator : public TXWSDLTypedEnumerator<{t.item}> {{\n public:\n"
                       f"  using TXWSDLTypedEnumerator<{t.item}>::TXWSDLTypedEnumerator;\n}};")
        base = fam.base_class(t)
        out.append(f"class {cls} : public {base} {{")
        out.append(" public:")
        out.append("  static const TXenoTypeInfo TypeInfo;")
        out.append(f"  {cls}() : {cls}(&TypeInfo) {{}}")
        for _decl, acc, child, _attr in fam.own_props(t):
            out.append(f"  {child}* {acc}() const;")
        if t.kind == "enum" and fam.enum_tables:
            taken = set()
            for value in t.values:
                ident = enum_ident(value, taken)
                lit = cpp_string(value)
                out.append(f"  void set_{ident}() {{ SetW3CStringValue({lit}); }}")
                out.append(f"  bool is_{ident}() const {{ return Is({lit}); }}")
            out.append(f"  static const char* const Values[{max(len(t.values), 1)}];")
        out.append(" protected:")
        if t.kind == "enum" and fam.enum_tables:
            custom = "false" if t.strict else "true"
            out.append(f"  explicit {cls}(const TXenoTypeInfo* type) : {base}(type) {{ "
                       f"SetTable(Values, {len(t.values)}, {custom}); }}")
        else:
            out.append(f"  explicit {cls}(const TXenoTypeInfo* type) : {base}(type) {{}}")
        out.append("};")
        out.append("")
    index_of = {}
    for cls in order:
        for i, (_d, acc, child, _a) in enumerate(fam.all_props(cls)):
            index_of[(cls, acc)] = (i, child)
    for cls in order:
        t = fam.classes[cls]
        props = fam.all_props(cls)
        own = fam.own_props(t)
        first = len(props) - len(own)
        for j, (_d, acc, child, _a) in enumerate(own):
            out.append(f"inline {child}* {cls}::{acc}() const {{ return ChildAs<{child}>({first + j}); }}")
    out += ["", f"#endif  // {guard}", ""]
    write_if_changed(path, "\n".join(out))


def cpp_string(value):
    return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'


def kind_of(t):
    if t.kind == "array":
        return "TXenoTypeKind::Array"
    if t.kind in ("complex", "root"):
        return "TXenoTypeKind::Complex"
    return "TXenoTypeKind::Simple"


def write_sources(fam, name, outdir, chunks):
    order = fam.class_order
    per_chunk = (len(order) + chunks - 1) // chunks
    for c in range(chunks):
        part = order[c * per_chunk:(c + 1) * per_chunk]
        out = [f"// Type information of the {fam.prefix} family, part {c + 1}. Generated; do not edit.",
               f'#include "ebaykit/generated/{name}.h"', ""]
        for cls in part:
            t = fam.classes[cls]
            props = fam.all_props(cls)
            if props:
                out.append(f"static const TXenoPropInfo k{cls}_Props[] = {{")
                for decl, _acc, child, attr in props:
                    out.append(f'    {{"{decl}", &{child}::TypeInfo, {"true" if attr else "false"}}},')
                out.append("};")
            parent = fam.base_class(t)
            parent_info = f"&{parent}::TypeInfo" if t.kind != "array" else "&TXWSDLArray::TypeInfo"
            create = "nullptr" if t.abstract else f"&XenoCreate<{cls}>"
            props_ref = f"k{cls}_Props" if props else "nullptr"
            item = f"&{t.item}::TypeInfo" if t.kind == "array" else "nullptr"
            out.append(f'const TXenoTypeInfo {cls}::TypeInfo = {{"{cls}", {t.rttiid}, {kind_of(t)}, '
                       f"{parent_info}, {create}, {props_ref}, {len(props)}, {item}}};")
            if t.kind == "enum" and fam.enum_tables:
                values = ", ".join(cpp_string(v) for v in t.values) or "nullptr"
                out.append(f"const char* const {cls}::Values[{max(len(t.values), 1)}] = {{{values}}};")
        if c == 0:
            out.append("")
            out.append(f"// Every class of the family except arrays and enumerators, for the class registry.")
            out.append(f"void XenoForEach_{fam.prefix}Class(void (*visit)(const TXenoTypeInfo&)) {{")
            for cls in order:
                if fam.classes[cls].kind != "array":
                    out.append(f"  visit({cls}::TypeInfo);")
            out.append("}")
        write_if_changed(os.path.join(outdir, f"{name}_{c}.cpp"), "\n".join(out) + "\n")


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--prefix", required=True)
    ap.add_argument("--name", required=True)
    ap.add_argument("--rtti-base", type=int, required=True)
    ap.add_argument("--rtti-limit", type=int, required=True)
    ap.add_argument("--rtti-hard-limit", type=int, default=None)
    ap.add_argument("--chunks", type=int, default=1)
    ap.add_argument("--outdir", required=True)
    ap.add_argument("--root-classes", action="store_true")
    ap.add_argument("--enum-tables", action="store_true")
    ap.add_argument("types", nargs="+")
    args = ap.parse_args()
    fam = Family(args)
    fam.check_no_recursion()
    fam.assign_rttiids(args.rtti_base, args.rtti_limit, args.rtti_hard_limit or args.rtti_limit)
    os.makedirs(args.outdir, exist_ok=True)
    write_header(fam, args.name, os.path.join(args.outdir, args.name + ".h"))
    write_sources(fam, args.name, args.outdir, args.chunks)


if __name__ == "__main__":
    main()
