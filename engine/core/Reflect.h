#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Variant.h"
#include "engine/core/VariantTraits.h"

namespace engine {

// What a method called by name gave back: nothing, a value, or a routine to start.
using MethodResult = std::variant<std::monostate, Variant, Routine>;

struct FieldInfo {
    std::string name;
    // Sets the field from a value; false (with a reason) when the value does not fit.
    std::function<bool(Reflectable&, const Variant&, std::string& error)> set;
    std::function<Variant(const Reflectable&)> get;
};

struct MethodInfo {
    std::string name;
    int arity = 0;
    // Calls with converted arguments; false (with a reason) when they do not fit the parameters.
    std::function<bool(Reflectable&, std::span<const Variant>, MethodResult&, std::string& error)> call;
};

// One registered class: its name, base, factory, settable fields and methods callable by name.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    std::function<std::unique_ptr<Reflectable>()> factory;  // empty for abstract classes
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const TypeInfo* Base() const;
    // Searches this class, then its bases.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    bool IsA(std::type_index other) const;
};

// The registry of classes by name. Filled by static registrations at start-up and never changed
// afterwards, so it is the one piece of process-wide state besides World::Current.
namespace TypeRegistry {
const TypeInfo* Find(std::string_view name);
const TypeInfo* Find(std::type_index type);
// Registered name of the object's dynamic type, or its demangled C++ name.
std::string NameOf(const Reflectable& object);
std::string Demangle(const char* mangledName);
TypeInfo& Add(std::string name, std::type_index type);
// Creates an instance of the named class if it is registered and derives from Base.
template <class Base>
std::unique_ptr<Base> Create(std::string_view name) {
    const TypeInfo* info = Find(name);
    if (!info || !info->factory || !info->IsA(typeid(Base))) return nullptr;
    std::unique_ptr<Reflectable> made = info->factory();
    if (auto* typed = dynamic_cast<Base*>(made.get())) {
        made.release();
        return std::unique_ptr<Base>(typed);
    }
    return nullptr;
}
}  // namespace TypeRegistry

// Calls the named method on an object with arguments; logs and returns false when the method is
// missing or the arguments do not fit.
bool CallMethod(Reflectable& target, std::string_view method, std::span<const Variant> args,
                MethodResult* result = nullptr);

// Declarative registration, once per class in its .cpp file, one line per member:
//   static const auto reg = engine::Reflect<Hero>("Hero").Base<engine::Behaviour>()
//       .Field("speed", &Hero::speed)
//       .Method("Fire", &Hero::Fire);
template <class T>
class Reflect {
public:
    explicit Reflect(std::string name) : mInfo(&TypeRegistry::Add(std::move(name), typeid(T))) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            mInfo->factory = [] { return std::unique_ptr<Reflectable>(new T()); };
    }

    template <class B>
    Reflect& Base() {
        static_assert(std::is_base_of_v<B, T>);
        mInfo->baseType = typeid(B);
        return *this;
    }

    template <class M, class C>
    Reflect& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.set = [member](Reflectable& obj, const Variant& v, std::string& error) {
            M value{};
            if (!VariantTraits<M>::From(v, value)) {
                error = "value " + v.Describe() + " does not fit";
                return false;
            }
            static_cast<T&>(obj).*member = std::move(value);
            return true;
        };
        f.get = [member](const Reflectable& obj) {
            return VariantTraits<M>::To(static_cast<const T&>(obj).*member);
        };
        mInfo->fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class C, class... A>
    Reflect& Method(std::string name, R (C::*method)(A...)) {
        return AddMethod<R, A...>(std::move(name), [method](T& self, auto&&... a) -> R {
            return (self.*method)(std::forward<decltype(a)>(a)...);
        });
    }

    template <class R, class C, class... A>
    Reflect& Method(std::string name, R (C::*method)(A...) const) {
        return AddMethod<R, A...>(std::move(name), [method](T& self, auto&&... a) -> R {
            return (self.*method)(std::forward<decltype(a)>(a)...);
        });
    }

private:
    template <class R, class... A, class F>
    Reflect& AddMethod(std::string name, F invoke) {
        MethodInfo m;
        m.name = std::move(name);
        m.arity = sizeof...(A);
        m.call = [invoke](Reflectable& obj, std::span<const Variant> args, MethodResult& result,
                          std::string& error) {
            if (args.size() < sizeof...(A)) {
                error = "expects " + std::to_string(sizeof...(A)) + " arguments, got " +
                        std::to_string(args.size());
                return false;
            }
            return Invoke<R, A...>(static_cast<T&>(obj), invoke, args, result, error,
                                   std::index_sequence_for<A...>{});
        };
        mInfo->methods.push_back(std::move(m));
        return *this;
    }

    template <class R, class... A, class F, size_t... I>
    static bool Invoke(T& self, const F& invoke, [[maybe_unused]] std::span<const Variant> args,
                       MethodResult& result, [[maybe_unused]] std::string& error, std::index_sequence<I...>) {
        std::tuple<std::remove_cvref_t<A>...> values;
        bool ok = true;
        ((ok = ok && Convert(args[I], std::get<I>(values), I, error)), ...);
        if (!ok) return false;
        if constexpr (std::is_void_v<R>) {
            invoke(self, std::get<I>(values)...);
        } else if constexpr (std::is_same_v<R, Routine>) {
            result = invoke(self, std::get<I>(values)...);
        } else if constexpr (requires(R r) { VariantTraits<R>::To(r); }) {
            result = VariantTraits<R>::To(invoke(self, std::get<I>(values)...));
        } else {
            (void)invoke(self, std::get<I>(values)...);
        }
        return true;
    }

    template <class V>
    static bool Convert(const Variant& v, V& out, size_t index, std::string& error) {
        if (VariantTraits<V>::From(v, out)) return true;
        error = "argument " + std::to_string(index) + " " + v.Describe() + " does not fit";
        return false;
    }

    TypeInfo* mInfo;
};

}  // namespace engine
