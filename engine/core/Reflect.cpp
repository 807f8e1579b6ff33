/*
 * Keeps the process-wide table of reflected classes and answers lookups by name, by C++ type and
 * along the base chain. Reflect<T> calls Add and fills in the TypeInfo it gets back; CallMethod
 * later goes from an object's dynamic type to its TypeInfo, finds the method and runs its stored
 * call. The base chain is followed through the registry, so a base has to be registered too for
 * its members to be found.
 */
#include "engine/core/Reflect.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "engine/core/Log.h"

namespace engine {
namespace {

// byName owns the TypeInfo objects and byType points to them; std::less<> lets a string_view be
// looked up without building a string.
struct Registry {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};

// Built on first use, so registrations work whatever order the static objects of different files
// are initialised in.
Registry& TheRegistry() {
    static Registry registry;  // filled by static registrations, read-only afterwards
    return registry;
}

}  // namespace

const TypeInfo* TypeInfo::Base() const {
    return baseType == typeid(void) ? nullptr : TypeRegistry::Find(baseType);
}

// The most derived class is searched first, so its field hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const MethodInfo& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

bool TypeInfo::IsA(std::type_index other) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t->type == other) return true;
    return false;
}

namespace TypeRegistry {

const TypeInfo* Find(std::string_view name) {
    auto& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* Find(std::type_index type) {
    auto& r = TheRegistry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::string Demangle(const char* mangledName) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangledName, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangledName);
}

std::string NameOf(const Reflectable& object) {
    if (const TypeInfo* info = Find(std::type_index(typeid(object)))) return info->name;
    std::string name = Demangle(typeid(object).name());
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

TypeInfo& Add(std::string name, std::type_index type) {
    auto& r = TheRegistry();
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo& ref = *info;
    r.byName[name] = std::move(info);
    r.byType[type] = &ref;
    return ref;
}

}  // namespace TypeRegistry

bool CallMethod(Reflectable& target, std::string_view method, std::span<const Variant> args,
                MethodResult* result) {
    const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(target)));
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) {
        Log::Error("{0}: no method {1} to call by name", TypeRegistry::NameOf(target), method);
        return false;
    }
    // Takes the result when the caller passes none; a Routine left here is destroyed without
    // having run.
    MethodResult local;
    std::string error;
    if (!m->call(target, args, result ? *result : local, error)) {
        Log::Error("{0}: {1}: {2}", TypeRegistry::NameOf(target), method, error);
        return false;
    }
    return true;
}

}  // namespace engine
