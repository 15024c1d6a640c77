# 1,000,000 turns of the text operations the script program uses: str(),
# a slice, str.find, %-formatting and len().
COUNT = 1000000


def main():
    found = 0
    total = 0
    for i in range(1, COUNT + 1):
        s = str(i)
        piece = s[1:4]
        if s.find("7") >= 0:
            found += 1
        s = "%d:%s" % (i % 1000, piece)
        total += len(s)
    print(found)
    print(total)


main()
