# A function called 1 million times by its name, looked up in the globals at
# every call, as a host calls a script routine by name.
total = 0


def Work(n):
    global total
    total = total + n % 7
    return total


def main():
    g = globals()
    result = None
    for n in range(1, 1000001):
        result = g["Work"](n)
    print(result)


main()
